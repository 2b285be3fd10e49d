#pragma once
// A linked GL program built from one of the renderer's shaders, with its
// uniform locations looked up once. Needs a current GL context.
#include <optional>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/gl/GlShaders.h"

namespace kel::gl {

class GlProgram {
public:
    // Compiles and links; on failure `error` holds the compiler's log.
    GlProgram(ShaderProgram program, bool es);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Ok() const { return id_ != 0; }
    const std::string& Error() const { return error_; }
    GLuint Id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);  // -1 when the program has no such uniform

private:
    GLuint id_ = 0;
    std::string error_;
    std::unordered_map<std::string, GLint> uniforms_;
};

// True when the current context is OpenGL ES (shaders then take the ES version line).
bool IsEsContext();

}  // namespace kel::gl
