// The texture units of the main effect pass: which framework input sits on which unit. Effect
// programs read them through the uniforms named beside each unit, so these numbers are part of
// the contract between the framework and every effect body.
#pragma once

#include <GL/glew.h>

namespace framework::units {

inline constexpr GLuint kInput = 0;           // inputTexture
inline constexpr GLuint kMaskField = 1;       // maskField
inline constexpr GLuint kEffect = 2;          // left to the effect (echoTex for Pulsetrail)
inline constexpr GLuint kMotionField = 3;     // motionField
inline constexpr GLuint kPre = 4;             // preTex
inline constexpr GLuint kPhysicsField = 5;    // physField
inline constexpr GLuint kRevealField = 6;     // revealField
inline constexpr GLuint kReliefLight = 7;     // reliefLight
inline constexpr GLuint kState = 8;           // stateTex
inline constexpr GLuint kCaptureHistory = 9;  // echoTex0..echoTex3 on units 9..12
inline constexpr int kCaptureHistorySlots = 4;
inline constexpr GLuint kReliefTube = 13;    // reliefTube
inline constexpr GLuint kReliefEdge = 14;    // reliefEdge
inline constexpr GLuint kInertiaField = 15;  // inertiaField

}  // namespace framework::units
