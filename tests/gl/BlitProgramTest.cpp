// The blit program stretches a render-size picture over a larger target with bilinear filtering.
#include "glsl/blit_frag.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/FieldProgram.h"
#include "tests/gl/GLTestFixture.h"

namespace gltest {
namespace {

class BlitProgramTest : public GLTest {};

TEST_F(BlitProgramTest, StretchesTheSourceOverTheWholeTarget) {
    const CpuImage picture = CpuImage::generate(4, 3, [](int x, int y) {
        return Pixel{noise(x, y, 1), noise(x, y, 2), noise(x, y, 3), noise(x, y, 4)};
    });
    Target source(4, 3), out(10, 7);
    source.upload(picture.texels());
    FieldProgram program(glsl::blit_frag);
    draw(program, out, [&] { bindTexture(program, "src", 0, source.texture()); });
    expectImageNear(
        out.read(),
        CpuImage::generate(
            10, 7, [&](int x, int y) { return picture.sample((x + 0.5) / 10, (y + 0.5) / 7); }),
        1e-5f);
}

}  // namespace
}  // namespace gltest
