/*
 * Runs the fragment shader texts of the field analysis, and the blit, through the reference GLSL
 * front end. The texts come from generated headers, so a syntax or type error is reported here
 * without needing a GL context.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "glsl/blit_frag.h"
#include "glsl/blur_frag.h"
#include "glsl/inertia_lowpass_frag.h"
#include "glsl/mask_frag.h"
#include "glsl/mask_smooth_frag.h"
#include "glsl/motion_frag.h"
#include "glsl/motion_history_frag.h"
#include "glsl/physics_frag.h"
#include "glsl/stabiliser_frag.h"
#include "tests/unit/GlslangCheck.h"

namespace {

TEST(FieldProgramTextsTest, EveryAnalysisProgramPassesTheReferenceFrontEnd) {
    const struct {
        const char* name;
        std::string_view text;
    } programs[] = {
        {"mask", glsl::mask_frag},
        {"blur", glsl::blur_frag},
        {"mask_smooth", glsl::mask_smooth_frag},
        {"stabiliser", glsl::stabiliser_frag},
        {"motion", glsl::motion_frag},
        {"motion_history", glsl::motion_history_frag},
        {"physics", glsl::physics_frag},
        {"inertia_lowpass", glsl::inertia_lowpass_frag},
        {"blit", glsl::blit_frag},
    };
    for (const auto& program : programs) {
        // The text is checked exactly as embedded, with nothing put in front.
        const glslang_check::Result result = glslang_check::validate(program.text, "frag");
        // A failure does not end the loop, so one run reports the log of each broken program.
        EXPECT_TRUE(result.ok) << program.name << ":\n" << result.log;
    }
}

}  // namespace
