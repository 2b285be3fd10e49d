// The renderer's shaders build on both kinds of GL they are written for.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/gl/GlProgram.h"

namespace kel::gl {
namespace {

// A hidden window with a context of the asked profile, current while it lives.
class Context {
public:
    Context(int profile, int major, int minor) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        window_ = SDL_CreateWindow("shaders", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    ~Context() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ok() const { return context_ != nullptr; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

struct ProfileCase {
    const char* name;
    int profile, major, minor;
    bool es;
};

TEST(Shaders, EveryProgramBuildsAsGlsl330CoreAndAsGlslEs300) {
    const ProfileCase cases[] = {{"GL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                 {"GLES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Context context(c.profile, c.major, c.minor);
        ASSERT_TRUE(context.Ok()) << "no " << c.name << " context: " << SDL_GetError();
        EXPECT_EQ(IsEsContext(), c.es);
        for (ShaderProgram program : kShaderPrograms) {
            SCOPED_TRACE(ShaderProgramName(program));
            GlProgram built(program, c.es);
            EXPECT_TRUE(built.Ok()) << built.Error();
            // The placement is live: a uniform for quads and the shade, each instance's attribute for meshes.
            bool quad = program == ShaderProgram::Quad || program == ShaderProgram::PlainQuad;
            if (quad || program == ShaderProgram::Shade)
                EXPECT_NE(built.Uniform(quad ? "uTransform" : "uSpan"), -1);
            else
                EXPECT_EQ(glGetAttribLocation(built.Id(), "aModelViewProjection"), 3);
        }
    }
}

}  // namespace
}  // namespace kel::gl
