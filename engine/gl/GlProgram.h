#pragma once
// A linked GL program built from one of the renderer's shaders, with its
// uniform locations looked up once. It is compiled and linked on first use
// (any call below), so a program no frame draws with costs nothing: on a
// software rasterizer each build is a JIT compile the first frame would wait
// for. Needs a current GL context from then on.
#include <optional>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/gl/GlShaders.h"

namespace kel::gl {

class GlProgram {
public:
    // Builds nothing yet; a failed build leaves the compiler's log in Error().
    GlProgram(ShaderProgram program, bool es) : program_(program), es_(es) {}
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Ok() { return Id() != 0; }
    const std::string& Error() {
        Id();
        return error_;
    }
    bool Built() const { return built_; }  // whether it was used (and so compiled) yet
    GLuint Id() {
        if (!built_) Build();
        return id_;
    }
    void Use() { glUseProgram(Id()); }
    GLint Uniform(const char* name);  // -1 when the program has no such uniform

private:
    void Build();

    ShaderProgram program_;
    bool es_;
    bool built_ = false;
    GLuint id_ = 0;
    std::string error_;
    std::unordered_map<std::string, GLint> uniforms_;
};

// True when the current context is OpenGL ES (shaders then take the ES version line).
bool IsEsContext();

}  // namespace kel::gl
