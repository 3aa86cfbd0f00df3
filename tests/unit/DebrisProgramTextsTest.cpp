// The debris programs are fixed texts with the piece layout and shared piece code put in front:
// each passes the reference GLSL front end as compiled, and so do the piece program's texts built
// for each material.
#include <gtest/gtest.h>

#include "debris/DebrisPrograms.h"
#include "tests/unit/GlslangCheck.h"

namespace {

TEST(DebrisProgramTextsTest, EveryDebrisProgramPassesTheReferenceFrontEnd) {
    const debris::DebrisPrograms::Texts texts = debris::DebrisPrograms::FixedTexts();
    const struct {
        const char* name;
        std::string_view text;
    } programs[] = {
        {"debris/debris_sim.frag.glsl", texts.simulation},
        {"debris/debris_atlas.frag.glsl", texts.atlas},
        {"debris/debris_composite.frag.glsl", texts.composite},
    };
    for (const auto& program : programs) {
        const glslang_check::Result result = glslang_check::validate(program.text, "frag");
        EXPECT_TRUE(result.ok) << program.name << ":\n" << result.log;
    }
    const struct {
        std::string_view text;
        const char* stage;
    } pieceTexts[] = {{texts.pieces, "frag"}, {texts.pieceQuad, "vert"}};
    for (int number = 0; number < framework::kMaterialCount; ++number)
        for (const auto& piece : pieceTexts) {
            SCOPED_TRACE(piece.stage);
            const std::string text = debris::DebrisPrograms::TextForMaterial(
                piece.text, framework::materialFromNumber(number));
            const std::string define = "#define DEBRIS_MATERIAL " + std::to_string(number) + "\n";
            EXPECT_EQ(text.rfind("#version 410 core\n" + define, 0), 0u) << number;
            const glslang_check::Result result = glslang_check::validate(text, piece.stage);
            EXPECT_TRUE(result.ok) << "piece program of material " << number << ":\n" << result.log;
        }
}

}  // namespace
