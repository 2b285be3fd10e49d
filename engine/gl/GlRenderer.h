#pragma once
// The OpenGL forward renderer. Needs a current GL 3.3 core (or GLES 3.0)
// context for its whole life. Per frame, in order:
//   Draw(frame)        every camera pass (clear, opaque lit meshes, the
//                      background where they left the view empty, the
//                      canvases in that camera's view, blended sprites and
//                      particles), then the overlay canvases
//   DrawLabels(labels) the immediate-mode overlay labels, on top
//   EndFrame()         frees cached strings and buffers nobody uses
// into whatever framebuffer is bound. Meshes, pictures and strings are
// uploaded once and cached (GlMeshCache, GlTextureCache, GlTextCache).
// Opaque meshes that share a mesh, material and winding draw as one
// instanced call (MeshBatches.h): a tower's pieces take a call per kind.
// A mesh that stands for an upright cylinder (Mesh.h) is one quad, shaded
// and given its depth per pixel.
//
// Mesh back faces are culled. A front face is one whose normal by the
// right-hand rule, cross(b - a, c - a), points at the viewer: in this engine's
// world (the camera looks along +Z with +Y up and +X right) its corners then
// run clockwise on screen. A mirroring transform (negative scale) is allowed
// for. UI, sprites and particles are never culled.
//
// A UI shape of plain colour that covers kPlainShapeArea pixels or more (a
// full-screen dim or flash) is drawn by a program that samples no texture,
// in a call of its own: a software rasterizer fills it at about half the
// cost. Smaller ones stay in the atlas's batch, so a panel is one call.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/MeshBatches.h"
#include "engine/gl/GlAtlas.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlTextCache.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/StreamBuffer.h"
#include "engine/text/TextRasterizer.h"
#include "engine/ui/Overlay.h"

namespace kel::gl {

inline constexpr float kPlainShapeArea = 256 * 256;  // screen pixels, of the shape's bounding box
// Bands of vertex colours over the view's height for the background's curve,
// and over the fog's own span for its steeper ramp: each follows its curve to
// well under one step of an 8-bit channel, and costs two triangles.
inline constexpr int kBackgroundRows = 8;
inline constexpr int kFogRows = 16;

struct RendererSettings {
    glm::vec3 lightDirection{-0.35f, -0.8f, 0.5f};  // the way the light travels (world)
    Color lightColor{0.55f, 0.55f, 0.55f, 1};
    Color ambient{0.55f, 0.55f, 0.55f, 1};
    std::vector<std::string> fontPaths = DefaultFontPaths();  // Latin face first, then the CJK one
};

class GlRenderer {
public:
    explicit GlRenderer(RendererSettings settings = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False once a shader failed to build (each is built when first drawn
    // with); Error says why, and nothing is drawn from then on.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    void Draw(const FrameDrawList& frame);
    void DrawLabels(const std::vector<overlay::LabelCommand>& labels, glm::vec2 screenSize);
    void EndFrame();

    RendererSettings settings;

    struct Stats {
        int meshDraws = 0;      // instanced calls, one per batch (MeshBatches.h)
        int meshInstances = 0;  // meshes those calls drew
        int quadDrawCalls = 0;
        int plainQuadDraws = 0;  // of those, large plain shapes' (nothing sampled)
        int shadeDraws = 0;  // the background's and its fog's
    };
    const Stats& LastFrame() const { return last_; }
    const GlMeshCache& Meshes() const { return meshes_; }
    const GlTextureCache& Textures() const { return textures_; }
    const GlTextCache& Texts() const { return texts_; }
    const GlAtlas& Atlas() const { return atlas_; }
    int ProgramsBuilt() const;  // of the six, those drawn with so far

private:
    void BeginFrame(const FrameDrawList& frame);
    void DrawPass(const CameraPass& pass);
    void Clear(const CameraPass& pass);
    struct MeshProgram;
    struct MeshInstance;
    void DrawMeshes(const CameraPass& pass);
    void DrawBackground(const CameraPass& pass);
    // Where the background need not be drawn: t from the top edge (0) down, x in clip space.
    struct ScreenHole {
        float fromT = 0, toT = 0, left = 0, right = 0;
    };
    ScreenHole CylinderSide(const CameraPass& pass) const;

    void BindInstances(std::size_t start, std::size_t first);
    bool Ready(GlProgram& program);  // builds it on first use; false when the driver refused it
    void UseMeshProgram(MeshProgram& program);
    void DrawBillboards(const CameraPass& pass);
    void DrawCanvas(const CanvasDraw& canvas);
    void AddText(const UiText& text);

    std::string error_;
    std::unique_ptr<MeshProgram> plainMesh_, texturedMesh_, cylinderMesh_;
    GlProgram quad_, plainQuad_, shade_;
    GLuint shadeVertexArray_ = 0;  // binds nothing: the shade's corners come from the vertex id
    GlMeshCache meshes_;
    GlAtlas atlas_;
    GlTextureCache textures_;
    TextRasterizer rasterizer_;
    GlTextCache texts_;
    QuadBatch batch_;
    std::vector<QuadVertex> shapeVertices_;  // a UI shape's, kept for its capacity
    MeshBatches batches_;
    std::vector<MeshInstance> passInstances_;  // kept for its capacity
    StreamBuffer instances_;
    glm::vec2 viewSize_{1, 1};  // pixels
    bool depthClearOwed_ = false;  // a DepthOnly camera's clear, not done while no mesh needed it
    Stats current_, last_;
};

}  // namespace kel::gl
