// The default of each framework parameter that is both registered and read by name: the value it
// is registered with, and the value a read falls back to when the effect has no such parameter.
// (Debris is the exception: registered at 0.35, it reads as 0 when absent, so no debris runs.)
#pragma once

namespace framework::defaults {

inline constexpr int kMotionMode = 0;  // "No Motion"
inline constexpr float kMotion = 1.0f;
inline constexpr float kMotionSens = 0.6f;
inline constexpr float kMotionDecay = 0.92f;
inline constexpr float kStudio3D = 0.0f;
inline constexpr float kCollide = 1.0f;
inline constexpr float kGround = 1.0f;
inline constexpr int kMaterial = 0;  // "None"
inline constexpr float kEdgeSmooth = 0.8f;
inline constexpr float kInertia = 1.0f;
inline constexpr float kLumaKey = 0.12f;
inline constexpr int kRenderScale = 0;  // "Auto"

}  // namespace framework::defaults
