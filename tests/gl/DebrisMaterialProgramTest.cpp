// The render program of each material holds the material's values as constants: read back from a
// program built the same way, they are exactly the preset's values, shape included.
#include <string>

#include "debris/DebrisPrograms.h"
#include "debris/MaterialPresets.h"
#include "tests/gl/FieldProgram.h"

namespace gltest {
namespace {

// Writes the material constants out: texel 0 (mLife, mTwinkle, mAdditive, mQuant), texel 1
// (mFlutW, mStretch, mExpand, mFlutA), texel 2 (mShape, 0, 0, 0).
constexpr std::string_view kReadConstants = R"(#version 410 core
out vec4 fragColor;
void main() {
    int column = int(gl_FragCoord.x);
    fragColor = column == 0 ? vec4(mLife, mTwinkle, mAdditive, mQuant)
              : column == 1 ? vec4(mFlutW, mStretch, mExpand, mFlutA)
                            : vec4(float(mShape), 0.0, 0.0, 0.0);
}
)";

class DebrisMaterialProgramTest : public GLTest {};

TEST_F(DebrisMaterialProgramTest, EveryMaterialsConstantsAreItsPresetsExactValues) {
    for (int number = 0; number < framework::kMaterialCount; ++number) {
        const framework::Material material = framework::materialFromNumber(number);
        const debris::MaterialPreset& m = debris::materialPreset(material);
        const FieldProgram program(
            debris::DebrisPrograms::TextForMaterial(kReadConstants, material));
        Target out(3, 1);
        draw(program, out);
        const Pixel expected[] = {{m.life, m.twinkle, m.additive, m.quant},
                                  {m.flutW, m.stretch, m.expand, m.flutA},
                                  {static_cast<float>(m.shape), 0.0f, 0.0f, 0.0f}};
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(out.at(x, 0)[c], expected[x][c])
                    << "material " << number << " texel " << x << " channel " << c;
    }
}

}  // namespace
}  // namespace gltest
