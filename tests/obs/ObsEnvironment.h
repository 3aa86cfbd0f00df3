// The process's OBS for the filter tests, without any frontend: an X11 EGL display on the X server
// in DISPLAY (Xvfb in CI), OpenGL through libobs-opengl, BGRA output at kWidth x kHeight and
// kFramesPerSecond, and the modules the tests need opened one by one (loading every module would
// load the frontend's tools, which need a Qt application). OBS's log is kept for the tests to read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace obstest {

class ObsEnvironment : public ::testing::Environment {
public:
    static constexpr unsigned kWidth = 192;
    static constexpr unsigned kHeight = 128;
    static constexpr unsigned kFramesPerSecond = 10;

    void SetUp() override;
    void TearDown() override;

    // Every line OBS logged so far.
    static std::vector<std::string> logLines();
};

}  // namespace obstest
