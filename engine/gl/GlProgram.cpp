/*
 * Compiles and links a pair of shaders and remembers uniform locations by name. Build stores the
 * program's id only when linking succeeds; on a failure it deletes the objects it made and leaves
 * the driver's log, prefixed with the stage that failed, in error_.
 */
#include "engine/gl/GlProgram.h"

#include <vector>

namespace kel::gl {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an object without a log yields an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

void GlProgram::Build() {
    // Set before any step can fail, so a failed build counts as built too.
    built_ = true;
    GLuint vertex = Compile(GL_VERTEX_SHADER, ShaderSource(program_, ShaderStage::Vertex, es_), error_);
    if (!vertex) return;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, ShaderSource(program_, ShaderStage::Fragment, es_), error_);
    if (!fragment) {
        glDeleteShader(vertex);
        return;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
    // itself.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        id_ = linked;
    } else {
        error_ = "link: " + InfoLog(linked, true);
        glDeleteProgram(linked);
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // A name the program does not use gives -1, which is remembered as well and which glUniform
    // calls silently ignore.
    GLint location = glGetUniformLocation(Id(), name);
    uniforms_.emplace(name, location);
    return location;
}

bool IsEsContext() { return !epoxy_is_desktop_gl(); }

}  // namespace kel::gl
