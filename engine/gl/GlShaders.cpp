#include "engine/gl/GlShaders.h"

namespace kel::gl {

namespace {

constexpr const char* kDesktopPrelude = "#version 330 core\n";
constexpr const char* kEsPrelude = "#version 300 es\n";
// Fragments are colours and need no more; vertex shaders keep ES's highp
// default, as mediump (16-bit on phones) puts screen positions past a few
// hundred pixels off by half a pixel.
constexpr const char* kEsFragmentPrecision = "precision mediump float;\n";

// Lit per vertex: the pieces are flat and low-poly, and a software
// rasterizer (llvmpipe, or a phone's fill rate) pays for every fragment.
// Instanced: each copy of the mesh brings its own matrices.
constexpr const char* kLitMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModelViewProjection;
layout(location = 7) in mat3 aNormalMatrix;
uniform vec4 uColor;
uniform float uUnlit;          // 1: colour as is
uniform vec3 uLightDirection;  // the way the light travels, normalized
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse);
    vColor = vec4(mix(lit, uColor.rgb, uUnlit), uColor.a);
    vUv = aUv;
    gl_Position = aModelViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLitMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

constexpr const char* kLitTexturedMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// A strip of four corners at the far plane: (-1, uFrom), (1, uFrom) in uTop,
// (-1, -1), (1, -1) in uBottom. No buffer and no texture: the cheapest
// fragment a software rasterizer can shade.
constexpr const char* kShadeVertex = R"(
uniform float uFrom;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 vColor;
void main() {
    bool low = gl_VertexID >= 2;
    vColor = low ? uBottom : uTop;
    gl_Position = vec4((gl_VertexID & 1) == 0 ? -1.0 : 1.0, low ? -1.0 : uFrom, 1.0, 1.0);
}
)";

// The interpolated colour alone: the shade's, and large plain UI shapes'
// (a software rasterizer pays for every texture fetch; a full-screen plain
// layer costs about half as much without one).
constexpr const char* kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

const char* Body(ShaderProgram program, ShaderStage stage) {
    bool vertex = stage == ShaderStage::Vertex;
    switch (program) {
        case ShaderProgram::LitMesh: return vertex ? kLitMeshVertex : kLitMeshFragment;
        case ShaderProgram::LitTexturedMesh: return vertex ? kLitMeshVertex : kLitTexturedMeshFragment;
        case ShaderProgram::Quad: return vertex ? kQuadVertex : kQuadFragment;
        case ShaderProgram::PlainQuad: return vertex ? kQuadVertex : kColorFragment;
        case ShaderProgram::Shade: return vertex ? kShadeVertex : kColorFragment;
    }
    return "";
}

}  // namespace

const char* ShaderProgramName(ShaderProgram program) {
    switch (program) {
        case ShaderProgram::LitMesh: return "lit_mesh";
        case ShaderProgram::LitTexturedMesh: return "lit_textured_mesh";
        case ShaderProgram::Quad: return "quad";
        case ShaderProgram::PlainQuad: return "plain_quad";
        case ShaderProgram::Shade: return "shade";
    }
    return "";
}

std::string ShaderSource(ShaderProgram program, ShaderStage stage, bool es) {
    if (!es) return kDesktopPrelude + std::string(Body(program, stage));
    return kEsPrelude + std::string(stage == ShaderStage::Fragment ? kEsFragmentPrecision : "") + Body(program, stage);
}

}  // namespace kel::gl
