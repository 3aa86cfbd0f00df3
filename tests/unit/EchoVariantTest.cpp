// Which echo program a frame draws with: whole-texel reads only where they fall on texel centres.
#include <gtest/gtest.h>

#include "effect/EchoPrograms.h"

namespace {

// The first expected flag drops as soon as drift or zoom is nonzero, however small or negative the
// drift. The second drops when the picture differs from the target in width or in height. The
// third repeats the capture input. Each of the first two is switched off while the other stays on,
// which shows that they are decided independently.
TEST(EchoVariantTest, WholeTexelReadsOnlyWhereTheyFallOnTexelCentres) {
    // Every case draws into a 64 x 36 target.
    const struct {
        const char* name;
        float driftX, driftY, zoom;
        int pictureWidth, pictureHeight;
        bool capture;
        EchoVariant expected;
    } cases[] = {
        {"still, picture at the target's size", 0, 0, 0, 64, 36, true, {true, true, true}},
        {"drift across", 0.5f, 0, 0, 64, 36, false, {false, true, false}},
        {"drift up", 0, -0.01f, 0, 64, 36, false, {false, true, false}},
        {"zoom", 0, 0, 1, 64, 36, false, {false, true, false}},
        {"narrower picture", 0, 0, 0, 32, 36, true, {true, false, true}},
        {"taller picture", 0, 0, 0, 64, 72, false, {true, false, false}},
    };
    for (const auto& c : cases) {
        // The target size is fixed, so a case changes the size match through the picture alone.
        const EchoVariant chosen = echoVariant({.driftX = c.driftX,
                                                .driftY = c.driftY,
                                                .zoom = c.zoom,
                                                .pictureWidth = c.pictureWidth,
                                                .pictureHeight = c.pictureHeight,
                                                .targetWidth = 64,
                                                .targetHeight = 36,
                                                .capture = c.capture});
        EXPECT_EQ(chosen, c.expected) << c.name;
    }
}

}  // namespace
