// What a frame's parameters decide before any pass runs: the mask mode, the render scale and size,
// whether the input is stabilised and motion reveal requested, and the temporal constants for the
// step of the previous frame. One reading per frame, shared by every pass.
#pragma once

#include "debris/DebrisControl.h"
#include "pipeline/FrameGeometry.h"

namespace pipeline {

class FrameEffect;

struct FrameParameters {
    Size viewport;   // the viewport current when the frame starts
    float maskMode;  // 0 alpha, 1 luma key, 2 full frame
    float lumaKey;
    float renderScale;
    Size render;
    bool inertiaLowPass;  // generic inertia with Inertia above 0
    float maskSmoothing;  // the smoothing floor, or 1 with Edge_Smooth off
    float stabiliserFloor;
    bool stabilise;
    bool revealRequested;
    // Read only with framework motion; zero otherwise.
    float motionSens;
    float trailDecay;
    float historyThreshold;
    float inertia;
    debris::DebrisSettings debris;
    // Seconds between history captures; read only when the effect keeps captured frames.
    double captureInterval;
};

// `viewportWidth` x `viewportHeight` is the viewport current when the frame starts;
// `previousStep` the field step of the previous frame.
FrameParameters readFrameParameters(const FrameEffect& effect, int viewportWidth,
                                    int viewportHeight, float previousStep);

}  // namespace pipeline
