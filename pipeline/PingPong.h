// A pair of render targets where one holds the current picture and the other receives the next,
// with the warm-up counter that makes a temporal pass ignore its history after (re)allocation.
#pragma once

#include "framework/RenderTarget.h"

namespace pipeline {

struct PingPong {
    framework::RenderTarget targets[2];
    int current = 0;
    int warmUp = 2;

    framework::RenderTarget& Current() { return targets[current]; }
    framework::RenderTarget& Next() { return targets[current ^ 1]; }
    // History counts once the counter has run down.
    float Warm() const { return warmUp < 1 ? 1.0f : 0.0f; }
    // After a draw into Next(): it becomes current and the warm-up runs down by one.
    void Flip() {
        current ^= 1;
        if (warmUp > 0) --warmUp;
    }
    bool Allocated() const { return targets[0].IsAllocated() && targets[1].IsAllocated(); }
    void Release() {
        targets[0].Release();
        targets[1].Release();
    }
};

}  // namespace pipeline
