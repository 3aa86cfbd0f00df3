// The echo feedback program in its variants. Which reads a frame's echo pass can make whole-texel
// and whether it reads the picture at all are known on the CPU before the draw; a rasteriser runs
// both sides of a branch on a uniform, so each combination is a program of its own. The general
// variant is compiled at GL initialisation; the others when a frame first needs them, and one that
// fails falls back to the general one, which gives the same picture.
#pragma once

#include <compare>
#include <map>
#include <string>

#include "sdk/FFGLShader.h"

struct EchoVariant {
    bool wholeTexelEcho = false;   // neither drift nor zoom: each pixel reads its own echo texel
    bool wholeTexelInput = false;  // the picture is the target's size: its own picture texel
    bool capture = false;          // a capture frame, the only kind that reads the picture
    auto operator<=>(const EchoVariant&) const = default;
};

// What a frame's echo pass is drawn with.
struct EchoFrame {
    float driftX = 0.0f, driftY = 0.0f, zoom = 0.0f;
    int pictureWidth = 0, pictureHeight = 0;
    int targetWidth = 0, targetHeight = 0;
    bool capture = false;
};

EchoVariant echoVariant(const EchoFrame& frame);
// The variant that serves every frame.
EchoVariant generalEchoVariant(bool capture);
// The share of the old echo a frame keeps: decay on capture frames, decay^0.15 on the others.
float echoFade(float decay, bool capture);

class EchoPrograms {
public:
    static std::string FragmentText(const EchoVariant& variant);

    // Compiles the general variants; false when they fail.
    bool Compile();
    // The program of `variant`, compiled now when it was not yet tried; the general one of the
    // same capture kind when it fails.
    ffglex::FFGLShader& Program(const EchoVariant& variant);
    void Free();

private:
    std::map<EchoVariant, ffglex::FFGLShader> programs_;
};
