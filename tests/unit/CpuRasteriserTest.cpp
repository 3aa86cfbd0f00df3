/*
 * Checks which renderer names isCpuRasteriser takes for a software renderer, including an empty
 * name, which must not count as one.
 */
#include <gtest/gtest.h>

#include "pipeline/CpuRasteriser.h"

namespace pipeline {
namespace {

TEST(CpuRasteriserTest, KnowsTheCpuRasterisersByTheirRendererName) {
    const struct {
        const char* renderer;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        // A GPU driver built on LLVM names it too.
        {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce RTX 3080/PCIe/SSE2", false},
        {"", false},
    };
    // The name is streamed into the failure message, since the cases share this single line.
    for (const auto& c : cases) EXPECT_EQ(isCpuRasteriser(c.renderer), c.cpu) << c.renderer;
}

}  // namespace
}  // namespace pipeline
