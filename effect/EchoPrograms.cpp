/*
 * Turns a frame's drift, zoom and sizes into a variant, writes that variant as switches into the
 * echo shader's text and keeps one program per variant. Compile has to come before Program, which
 * falls back on the general programs.
 */
#include "effect/EchoPrograms.h"

#include <cmath>

#include "framework/TextSwitches.h"
#include "glsl/echo_frag.h"
#include "glsl/fullscreen_vert.h"

EchoVariant echoVariant(const EchoFrame& frame) {
    return {
        .wholeTexelEcho = frame.driftX == 0.0f && frame.driftY == 0.0f && frame.zoom == 0.0f,
        .wholeTexelInput =
            frame.pictureWidth == frame.targetWidth && frame.pictureHeight == frame.targetHeight,
        .capture = frame.capture,
    };
}

EchoVariant generalEchoVariant(bool capture) {
    return {.capture = capture};
}

float echoFade(float decay, bool capture) {
    const float keep = std::fmax(decay, 0.0f);
    // Frames between captures fade far less: a decay of 0.88 keeps 0.88^0.15, about 0.981, of the
    // echo.
    return capture ? keep : std::pow(keep, 0.15f);
}

std::string EchoPrograms::FragmentText(const EchoVariant& variant) {
    return framework::afterVersionLine(
        glsl::echo_frag, framework::switchLine("WHOLE_TEXEL_ECHO", variant.wholeTexelEcho) +
                             framework::switchLine("WHOLE_TEXEL_INPUT", variant.wholeTexelInput) +
                             framework::switchLine("CAPTURE", variant.capture));
}

bool EchoPrograms::Compile() {
    bool compiled = true;
    for (const bool capture : {false, true}) {
        const EchoVariant general = generalEchoVariant(capture);
        // Compile stands left of && so that the second program is still compiled after the first
        // fails.
        compiled =
            programs_[general].Compile(glsl::fullscreen_vert, FragmentText(general)) && compiled;
    }
    return compiled;
}

ffglex::FFGLShader& EchoPrograms::Program(const EchoVariant& variant) {
    // A failed program stays in the map, so later frames find it there and do not compile it
    // again.
    const auto [found, added] = programs_.try_emplace(variant);
    if (added) found->second.Compile(glsl::fullscreen_vert, FragmentText(variant));
    if (found->second.IsReady()) return found->second;
    return programs_[generalEchoVariant(variant.capture)];
}

void EchoPrograms::Free() {
    for (auto& [variant, program] : programs_) program.FreeGLResources();
    programs_.clear();
}
