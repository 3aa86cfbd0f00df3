// Nested binding scopes hand the outer scope back what it bound, whatever the inner one bound.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "sdk/ScopedBindings.h"
#include "tests/gl/GLTestFixture.h"

namespace {

class ScopedBindingsTest : public gltest::GLTest {
protected:
    // Clears the program in use and returns to unit 0, so that a test which stops early does not
    // hand its bindings on.
    void TearDown() override {
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        gltest::GLTest::TearDown();
    }

    static GLint integer(GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
    // A texture binding can only be read for the active unit, so this switches to `unit`, reads
    // and switches back. The tests also check the active unit, which the query must therefore
    // leave as it was.
    static GLuint textureOn(GLuint unit) {
        const GLint active = integer(GL_ACTIVE_TEXTURE);
        glActiveTexture(GL_TEXTURE0 + unit);
        const GLint texture = integer(GL_TEXTURE_BINDING_2D);
        glActiveTexture(static_cast<GLenum>(active));
        return static_cast<GLuint>(texture);
    }
};

// The caller owns the result and deletes it.
GLuint program() {
    return gltest::buildProgram(gltest::fullscreenVertexText(),
                                "#version 410 core\nout vec4 fragColor;\n"
                                "void main() { fragColor = vec4(1.0); }\n");
}

TEST_F(ScopedBindingsTest, AnInnerProgramScopeLeavesTheOuterProgramInUse) {
    const GLuint outer = program();
    const GLuint inner = program();
    ASSERT_NE(outer, 0u);
    ASSERT_NE(inner, 0u);
    const GLuint before = program();
    // Something other than 0 is in use beforehand, so a scope that merely unbinds on exit would
    // fail the last check.
    glUseProgram(before);
    {
        ffglex::ScopedShaderBinding outerScope(outer);
        { ffglex::ScopedShaderBinding innerScope(inner); }
        EXPECT_EQ(static_cast<GLuint>(integer(GL_CURRENT_PROGRAM)), outer);
    }
    EXPECT_EQ(static_cast<GLuint>(integer(GL_CURRENT_PROGRAM)), before);
    // Deleting a program that is in use only marks it for deletion, so it is taken out of use
    // first.
    glUseProgram(0);
    glDeleteProgram(outer);
    glDeleteProgram(inner);
    glDeleteProgram(before);
    gltest::expectNoGLError("program scopes");
}

TEST_F(ScopedBindingsTest, AnInnerTextureScopeLeavesTheOuterTextureOnTheActiveUnit) {
    gltest::Target outer(2, 2), inner(2, 2);
    // On a unit other than the default, a scope that assumed unit 0 would be found out.
    glActiveTexture(GL_TEXTURE2);
    {
        ffglex::Scoped2DTextureBinding outerTexture(outer.texture());
        { ffglex::Scoped2DTextureBinding innerTexture(inner.texture()); }
        EXPECT_EQ(textureOn(2), outer.texture());
    }
    // Nothing was bound on unit 2 before the outer scope, so its end must leave the unit empty.
    EXPECT_EQ(textureOn(2), 0u);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    gltest::expectNoGLError("texture scopes");
}

// The pattern of a pass inside a frame: the frame binds its inputs, a pass rebinds some of the same
// units (one of them twice) and others.
TEST_F(ScopedBindingsTest, NestedTextureUnitsGiveEachUnitBackWhatItHeldBeforeTheFirstBind) {
    // Four separate textures let each check tell whose binding is on the unit.
    gltest::Target host(2, 2), frame(2, 2), pass(2, 2), again(2, 2);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, host.texture());
    // Unit 6 is touched by none of the scopes, so any that leaves its own unit active is noticed.
    glActiveTexture(GL_TEXTURE6);
    {
        ffglex::ScopedTextureUnits frameUnits{{3, frame.texture()}};
        {
            ffglex::ScopedTextureUnits passUnits{{3, pass.texture()}, {4, pass.texture()}};
            // The second bind of unit 3 within one scope must not replace the saved texture: on
            // exit the unit gets back `frame`, not `pass`.
            passUnits.Bind(3, again.texture());
            EXPECT_EQ(textureOn(3), again.texture());
            EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE6);
        }
        EXPECT_EQ(textureOn(3), frame.texture());
        EXPECT_EQ(textureOn(4), 0u);
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE6);
    }
    EXPECT_EQ(textureOn(3), host.texture());
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE6);
    glActiveTexture(GL_TEXTURE3);
    // Unit 3 is emptied by hand, since the fixture's teardown selects unit 0 without unbinding the
    // others.
    glBindTexture(GL_TEXTURE_2D, 0);
    gltest::expectNoGLError("texture units");
}

}  // namespace
