// Two sides of a temporal pass's targets: the current side holds the last result, the next side
// receives the new one, and a warm-up counter tells the pass to ignore its history for the first
// frames after an allocation. A side type says what one side holds: it allocates and releases
// itself and lists its render targets through `sideTargets`, so that the pair can clear every one
// of them on allocation (storage fresh from the driver holds whatever was there before).
#pragma once

#include <array>
#include <concepts>

#include "framework/RenderTarget.h"

namespace framework {

inline constexpr int kWarmUpFrames = 2;

// A side of one render target.
inline std::array<const RenderTarget*, 1> sideTargets(const RenderTarget& side) {
    return {&side};
}

template <typename Side>
concept PingPongSide = requires(Side& side, const Side& held) {
    side.Release();
    { held.IsAllocated() } -> std::same_as<bool>;
    sideTargets(held);
};

template <PingPongSide Side>
class PingPong {
public:
    // Releases both sides, allocates each with `args` and clears every target of both to
    // transparent black; the warm-up restarts and the index stays. False, with both sides
    // released, when either cannot be allocated.
    template <typename... Args>
    bool Allocate(const Args&... args) {
        Release();
        for (Side& side : sides_) {
            if (!side.Allocate(args...)) {
                Release();
                return false;
            }
        }
        for (const Side& side : sides_)
            for (const RenderTarget* target : sideTargets(side)) target->ClearToTransparent();
        return true;
    }
    // Releases both sides; the warm-up restarts and the index stays. Safe to repeat.
    void Release() {
        for (Side& side : sides_) side.Release();
        warmUp_ = kWarmUpFrames;
    }
    // Releases both sides and goes back to side 0, as a pair that was never allocated.
    void Reset() {
        Release();
        current_ = 0;
    }
    bool IsAllocated() const { return sides_[0].IsAllocated() && sides_[1].IsAllocated(); }

    const Side& Current() const { return sides_[current_]; }
    const Side& Next() const { return sides_[current_ ^ 1]; }
    // After a draw into Next(): it becomes current and the warm-up runs down by one.
    void Flip() {
        current_ ^= 1;
        if (warmUp_ > 0) --warmUp_;
    }
    // History counts once the counter has run down: 1 then, else 0.
    float Warm() const { return IsWarm() ? 1.0f : 0.0f; }
    bool IsWarm() const { return warmUp_ < 1; }
    void RestartWarmUp() { warmUp_ = kWarmUpFrames; }

private:
    Side sides_[2];
    int current_ = 0;
    int warmUp_ = kWarmUpFrames;
};

}  // namespace framework
