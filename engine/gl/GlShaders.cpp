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

// An upright cylinder (Mesh.h) as one quad in the plane through its axis
// that faces the camera: the quad's corners are (side -1 or 1, end 0 or 1);
// the rest comes from the instance's matrices. For an orthographic view
// the ray through a pixel is the same direction everywhere: `ray`, in the
// cylinder's own space, scaled to one unit of level distance toward the
// camera. The quad reaches past each end as far as the end face shows.
constexpr const char* kLitCylinderVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModelViewProjection;
layout(location = 7) in mat3 aNormalMatrix;
uniform vec3 uCylinder;        // radius, bottom, top
uniform vec3 uLightDirection;  // the way the light travels, normalized
out float vSide;               // -1 at the left outline, 1 at the right
out float vHeight;             // of the quad's point under the pixel
flat out vec4 vRay;            // along the ray: height and depth a unit; diffuse per unit of across and toward
flat out vec2 vEnds;           // diffuse of the bottom and the top face
void main() {
    mat3 m = mat3(aModelViewProjection);
    vec3 screenX = vec3(m[0].x, m[1].x, m[2].x), screenY = vec3(m[0].y, m[1].y, m[2].y);
    vec3 ray = cross(screenX, screenY);
    if (dot(vec3(m[0].z, m[1].z, m[2].z), ray) > 0.0) ray = -ray;  // toward the camera: depth falls
    ray /= length(ray.xz);
    vec3 toward = vec3(ray.x, 0.0, ray.z);
    vec3 across = vec3(-toward.z, 0.0, toward.x);
    if (dot(screenX, across) < 0.0) across = -across;
    float radius = uCylinder.x, reach = abs(ray.y) * radius;
    float height = aPosition.y > 0.5 ? uCylinder.z + reach : uCylinder.y - reach;
    gl_Position = aModelViewProjection * vec4(across * (aPosition.x * radius) + vec3(0.0, height, 0.0), 1.0);
    vSide = aPosition.x;
    vHeight = height;
    vec3 light = -uLightDirection;
    float depthStep = 0.5 * (aModelViewProjection * vec4(ray, 0.0)).z;  // window depth runs 0..1
    vRay = vec4(ray.y, depthStep, dot(normalize(aNormalMatrix * across), light),
                dot(normalize(aNormalMatrix * toward), light));
    float up = dot(normalize(aNormalMatrix * vec3(0.0, 1.0, 0.0)), light);
    vEnds = vec2(max(-up, 0.0), max(up, 0.0));
}
)";

// Per pixel: the round side where the ray meets it between the ends, else
// an end face where the ray crosses the end's plane inside the disc, else
// nothing. Heights and depths in highp: a tall pole's heights need more than
// a phone's mediump keeps.
constexpr const char* kLitCylinderFragment = R"(
in float vSide;
in highp float vHeight;
flat in highp vec4 vRay;
flat in vec2 vEnds;
uniform highp vec3 uCylinder;
uniform vec4 uColor;
uniform float uUnlit;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    float toward = sqrt(max(1.0 - vSide * vSide, 0.0));
    highp float near = toward * uCylinder.x;  // from the quad to the side, toward the camera
    highp float y = vHeight + near * vRay.x;
    float diffuse;
    if (y > uCylinder.z || y < uCylinder.y) {
        bool top = y > uCylinder.z;
        highp float crossing = ((top ? uCylinder.z : uCylinder.y) - vHeight) / vRay.x;
        if (!(abs(crossing) <= near)) discard;  // past the disc (or a level view: no end shows)
        near = crossing;
        diffuse = top ? vEnds.y : vEnds.x;
    } else {
        diffuse = max(vSide * vRay.z + toward * vRay.w, 0.0);
    }
    gl_FragDepth = gl_FragCoord.z + near * vRay.y;
    vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(mix(lit, uColor.rgb, uUnlit), uColor.a);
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

// The background as one strip of uRows bands at the far plane, from uSpan.x
// to uSpan.y of the way down the view (0 = the top edge) and across it from
// uSpan.z to uSpan.w (clip space), its corners made from the vertex id: left,
// right, a row at a time. Each row
// takes the curve's colour there (BackgroundAt, engine/draw/Background.h) and
// the rasterizer interpolates between rows, so the fragment only passes the
// colour on: no buffer, no texture, the cheapest fragment there is. With
// uFog.z = 1 the alpha is the fog's share there instead (FogAt), to blend the
// same colours over the meshes.
constexpr const char* kShadeVertex = R"(
uniform vec4 uTop;     // at the top edge
uniform vec3 uDeepen;  // the top edge's colour less the bottom edge's
uniform vec4 uSpan;
uniform float uRows;
uniform vec3 uFog;     // where it begins, its share at the bottom edge, 1 for its alpha
out vec4 vColor;
void main() {
    float t = mix(uSpan.x, uSpan.y, float(gl_VertexID / 2) / uRows);
    float ramp = clamp((t - uFog.x) / max(1.0 - uFog.x, 1e-6), 0.0, 1.0);
    float alpha = mix(uTop.a, uFog.y * ramp * ramp * (3.0 - 2.0 * ramp), uFog.z);
    vColor = vec4(uTop.rgb - uDeepen * (0.5 * (t + t * t)), alpha);
    gl_Position = vec4((gl_VertexID & 1) == 0 ? uSpan.z : uSpan.w, 1.0 - 2.0 * t, 1.0, 1.0);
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
        case ShaderProgram::LitCylinder: return vertex ? kLitCylinderVertex : kLitCylinderFragment;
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
        case ShaderProgram::LitCylinder: return "lit_cylinder";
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
