#pragma once
// Every shader of the renderer, in one place. The bodies use only what GLSL
// 3.30 core and GLSL ES 3.00 share; ShaderSource puts the version line (and,
// for ES fragments, the precision line) in front for the platform's kind of GL.
#include <string>

namespace kel::gl {

enum class ShaderProgram {
    LitMesh,          // meshes: material colour, one directional light + ambient, lit per vertex
    LitTexturedMesh,  // the same times the material's texture
    LitCylinder,      // an upright cylinder from one camera-facing quad, shaded and deep per pixel
    Quad,     // UI, text, sprites and particles: texture times vertex colour, blended
    PlainQuad,  // large UI shapes of plain colour: the vertex colour, blended, nothing sampled
    Shade,    // the background and its fog: bands of vertex colours made from the vertex id, colour only
};
enum class ShaderStage { Vertex, Fragment };

// Every program, for what checks them all (the build validates each as GLSL ES).
inline constexpr ShaderProgram kShaderPrograms[] = {ShaderProgram::LitMesh, ShaderProgram::LitTexturedMesh,
                                                    ShaderProgram::LitCylinder, ShaderProgram::Quad,
                                                    ShaderProgram::PlainQuad, ShaderProgram::Shade};
// "lit_mesh", "lit_textured_mesh", "lit_cylinder", "quad", "plain_quad", "shade".
const char* ShaderProgramName(ShaderProgram program);

// The full source of one stage; `es` picks "#version 300 es" over "#version 330 core".
std::string ShaderSource(ShaderProgram program, ShaderStage stage, bool es);

}  // namespace kel::gl
