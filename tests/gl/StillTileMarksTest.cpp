// The still-tile marks against a CPU computation of the generic inertia at every pixel of the
// main pass: no pixel the inertia moves may lie in a run drawn without it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "glsl/fullscreen_vert.h"
#include "glsl/still_tiles_frag.h"
#include "pipeline/StillTiles.h"
#include "tests/gl/CpuImage.h"
#include "tests/gl/GLTestFixture.h"

namespace gltest {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Length of the inertia's averaged displacement at a pixel centre: its centre tap weighted twice
// and eight taps on a golden-angle spiral of 0.04 picture heights, each a filtered read.
double inertiaLength(const CpuImage& physics, int x, int y) {
    const double u = (x + 0.5) / kWidth;
    const double v = (y + 0.5) / kHeight;
    const double aspect = static_cast<double>(kHeight) / kWidth;
    double sum[2] = {0.0, 0.0};
    for (int k = 0; k <= 8; ++k) {
        const double radius = 0.04 * std::sqrt(k / 8.0);
        const double angle = 2.39996 * k;
        const Pixel p = physics.sample(std::clamp(u + std::cos(angle) * radius * aspect, 0.0, 1.0),
                                       std::clamp(v + std::sin(angle) * radius, 0.0, 1.0));
        const double weight = k == 0 ? 2.0 : 1.0;
        sum[0] += weight * p[2];
        sum[1] += weight * p[3];
    }
    return std::hypot(sum[0], sum[1]) / 10.0;
}

// The field of a 1280 x 720 output: single texels of a displacement far beyond any real one,
// so that the faintest tap of them moves a pixel, on a diagonal that puts them at many
// distances from the tile borders; a plateau just above the dead zone; a weak spot below it.
CpuImage markedField() {
    return CpuImage::generate(480, 270, [](int x, int y) {
        if (x % 23 == 12 && y == 10 + 13 * (x / 23)) return Pixel{0.0f, 0.0f, 10.0f, -10.0f};
        if (x >= 400 && x < 440 && y >= 20 && y < 60) return Pixel{0.0f, 0.0f, 0.002f, 0.0f};
        if (x == 60 && y == 200) return Pixel{0.0f, 0.0f, 0.001f, 0.001f};
        return Pixel{0.0f, 0.0f, 0.0f, 0.0f};
    });
}

class StillTileMarksTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(quad_.Initialise());
        ASSERT_TRUE(programs_.stillTiles.Compile(glsl::fullscreen_vert, glsl::still_tiles_frag));
    }
    void TearDown() override {
        tiles_.Release();
        programs_.Free();
        quad_.Release();
        GLTest::TearDown();
    }

    ffglex::FFGLScreenQuad quad_;
    pipeline::FrameworkPrograms programs_;
    pipeline::StillTiles tiles_;
};

TEST_F(StillTileMarksTest, NoPixelTheInertiaMovesIsMarkedStill) {
    const CpuImage physics = markedField();
    Target field(physics.width(), physics.height());
    field.upload(physics.texels());

    ASSERT_TRUE(tiles_.Run(programs_, {field.texture(), {480, 270}, {kWidth, kHeight}}, quad_));
    std::vector<int> movingAt(static_cast<size_t>(kWidth * kHeight), -1);
    int stillRuns = 0;
    for (const pipeline::TileRun& run : tiles_.Runs()) {
        if (!run.moving) ++stillRuns;
        for (int y = run.y; y < run.y + run.height; ++y)
            for (int x = run.x; x < run.x + run.width; ++x)
                movingAt[static_cast<size_t>(y * kWidth + x)] = run.moving ? 1 : 0;
    }
    int moved = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int mark = movingAt[static_cast<size_t>(y * kWidth + x)];
            ASSERT_NE(mark, -1) << "no run covers " << x << ", " << y;
            // The inertia moves a pixel once its averaged displacement leaves the dead zone.
            if (inertiaLength(physics, x, y) <= 0.0015) continue;
            ++moved;
            ASSERT_EQ(mark, 1) << "pixel " << x << ", " << y << " moves in a still tile";
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(stillRuns, 0);
}

TEST_F(StillTileMarksTest, MarksReadBackWhateverPackStateTheHostLeft) {
    const CpuImage physics = markedField();
    Target field(physics.width(), physics.height());
    field.upload(physics.texels());
    const pipeline::StillTileInputs inputs{field.texture(), {480, 270}, {kWidth, kHeight}};
    ASSERT_TRUE(tiles_.Run(programs_, inputs, quad_));
    const std::vector<pipeline::TileRun> calm = tiles_.Runs();

    // A host's pack state: a row length shorter than the marks' rows, skips and a pack buffer.
    const GLint hostStore[] = {8, 7, 2, 3};
    const GLenum names[] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                            GL_PACK_SKIP_PIXELS};
    GLuint packBuffer = 0;
    glGenBuffers(1, &packBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, packBuffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, 4096, nullptr, GL_STREAM_READ);
    for (int i = 0; i < 4; ++i) glPixelStorei(names[i], hostStore[i]);

    ASSERT_TRUE(tiles_.Run(programs_, inputs, quad_));
    const std::vector<pipeline::TileRun>& busy = tiles_.Runs();
    ASSERT_EQ(busy.size(), calm.size());
    for (size_t i = 0; i < calm.size(); ++i) {
        EXPECT_EQ(busy[i].x, calm[i].x) << "run " << i;
        EXPECT_EQ(busy[i].y, calm[i].y) << "run " << i;
        EXPECT_EQ(busy[i].width, calm[i].width) << "run " << i;
        EXPECT_EQ(busy[i].moving, calm[i].moving) << "run " << i;
    }
    for (int i = 0; i < 4; ++i) {
        GLint value = 0;
        glGetIntegerv(names[i], &value);
        EXPECT_EQ(value, hostStore[i]) << "pack store " << i;
    }
    GLint bound = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), packBuffer);

    for (int i = 0; i < 4; ++i) glPixelStorei(names[i], i == 0 ? 4 : 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteBuffers(1, &packBuffer);
}

}  // namespace
}  // namespace gltest
