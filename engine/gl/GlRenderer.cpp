#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/draw/FrameCollector.h"

namespace kel::gl {

namespace {

enum class Blending { Opaque, Blended, BlendedOnTop };

void SetState(Blending mode) {
    if (mode == Blending::Opaque) {
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    mode == Blending::Blended ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

glm::vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

bool CoversMuch(const UiShape& shape) {
    if (shape.vertices.empty()) return false;
    glm::vec2 low = shape.vertices.front().position, high = low;
    for (const UiVertex& v : shape.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    const glm::vec2 size = high - low;
    return size.x * size.y >= kPlainShapeArea;
}

}  // namespace

// A lit mesh program with the locations its per-draw uniforms live at.
struct GlRenderer::MeshProgram {
    GlProgram program;
    GLint color = -1, unlit = -1, cylinder = -1;
    bool located = false;  // the three above, looked up when first used

    explicit MeshProgram(ShaderProgram which) : program(which, IsEsContext()) {}
};

// What one copy of an instanced mesh brings: attributes 3-6 and 7-9.
struct GlRenderer::MeshInstance {
    glm::mat4 modelViewProjection;
    glm::mat3 normalMatrix;
};

GlRenderer::GlRenderer(RendererSettings s)
    : settings(std::move(s)),
      plainMesh_(std::make_unique<MeshProgram>(ShaderProgram::LitMesh)),
      texturedMesh_(std::make_unique<MeshProgram>(ShaderProgram::LitTexturedMesh)),
      cylinderMesh_(std::make_unique<MeshProgram>(ShaderProgram::LitCylinder)),
      quad_(ShaderProgram::Quad, IsEsContext()),
      plainQuad_(ShaderProgram::PlainQuad, IsEsContext()),
      shade_(ShaderProgram::Shade, IsEsContext()),
      textures_(atlas_),
      rasterizer_(settings.fontPaths),
      texts_(rasterizer_, atlas_),
      batch_(quad_, plainQuad_) {
    glGenVertexArrays(1, &shadeVertexArray_);
}

GlRenderer::~GlRenderer() { glDeleteVertexArrays(1, &shadeVertexArray_); }

void GlRenderer::BeginFrame(const FrameDrawList& frame) {
    current_ = {};
    batch_.NewFrame();
    instances_.NewFrame();
    glViewport(0, 0, static_cast<GLsizei>(frame.screenSize.x), static_cast<GLsizei>(frame.screenSize.y));
    viewSize_ = glm::max(frame.screenSize, glm::vec2(1));
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
    // Nothing may show last frame's pixels: without a clearing first camera, start from black.
    if (frame.cameras.empty() || frame.cameras.front().clearFlags != Camera::ClearFlags::SolidColor) {
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    depthClearOwed_ = false;
}

void GlRenderer::Draw(const FrameDrawList& frame) {
    BeginFrame(frame);
    if (!Ok()) return;
    for (const CameraPass& pass : frame.cameras) DrawPass(pass);
    SetState(Blending::BlendedOnTop);
    for (const CanvasDraw& canvas : frame.overlayCanvases) DrawCanvas(canvas);
}

void GlRenderer::DrawPass(const CameraPass& pass) {
    Clear(pass);
    SetState(Blending::Opaque);
    glEnable(GL_CULL_FACE);
    DrawMeshes(pass);
    glDisable(GL_CULL_FACE);
    DrawBackground(pass);
    // Over a depth clear still owed nothing is hidden: the same as testing against it.
    SetState(depthClearOwed_ ? Blending::BlendedOnTop : Blending::Blended);
    for (const CanvasDraw& canvas : pass.canvases) DrawCanvas(canvas);
    DrawBillboards(pass);
}

// A camera that only clears depth often draws no mesh (a canvas over the
// world): its depth clear, a full-screen write, waits until a mesh needs it.
void GlRenderer::Clear(const CameraPass& pass) {
    glDepthMask(GL_TRUE);
    if (pass.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& c = pass.background.color;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        depthClearOwed_ = false;
    } else if (pass.clearFlags == Camera::ClearFlags::DepthOnly) {
        depthClearOwed_ = true;
    }
    if (depthClearOwed_ && !pass.opaque.empty()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        depthClearOwed_ = false;
    }
}

int GlRenderer::ProgramsBuilt() const {
    return plainMesh_->program.Built() + texturedMesh_->program.Built() + cylinderMesh_->program.Built() +
           quad_.Built() + plainQuad_.Built() + shade_.Built();
}

// A program is built when first drawn with; one the driver refuses stops the
// renderer (Error says why) and the frame goes on without its draws.
bool GlRenderer::Ready(GlProgram& program) {
    if (program.Ok()) return true;
    if (error_.empty()) error_ = "shader: " + program.Error();
    return false;
}

void GlRenderer::UseMeshProgram(MeshProgram& mesh) {
    if (!mesh.located) {
        mesh.located = true;
        mesh.color = mesh.program.Uniform("uColor");
        mesh.unlit = mesh.program.Uniform("uUnlit");
        mesh.cylinder = mesh.program.Uniform("uCylinder");
    }
    mesh.program.Use();
    glUniform3fv(mesh.program.Uniform("uLightDirection"), 1, glm::value_ptr(glm::normalize(settings.lightDirection)));
    glUniform3fv(mesh.program.Uniform("uLightColor"), 1, glm::value_ptr(Rgb(settings.lightColor)));
    glUniform3fv(mesh.program.Uniform("uAmbient"), 1, glm::value_ptr(Rgb(settings.ambient)));
    glUniform1i(mesh.program.Uniform("uTexture"), 0);
}

// Points the instance attributes of the bound vertex array at `first` in the
// instances written at byte `start` of the instance buffer: four columns of
// the matrix, then three of the normal matrix.
void GlRenderer::BindInstances(std::size_t start, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_.Id());
    for (GLuint column = 0; column < 7; ++column) {
        bool placement = column < 4;
        std::size_t within = placement ? offsetof(MeshInstance, modelViewProjection) + column * sizeof(glm::vec4)
                                       : offsetof(MeshInstance, normalMatrix) + (column - 4) * sizeof(glm::vec3);
        GLuint location = 3 + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, placement ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(start + first * sizeof(MeshInstance) + within));
        glVertexAttribDivisor(location, 1);
    }
}

// One instanced call per batch of the same mesh, material and winding.
void GlRenderer::DrawMeshes(const CameraPass& pass) {
    if (pass.opaque.empty()) return;
    batches_.Group(pass.opaque);
    glm::mat4 viewProjection = pass.projection * pass.view;
    passInstances_.clear();
    for (std::uint32_t i : batches_.order) {
        const glm::mat4& model = pass.opaque[i].model;
        passInstances_.push_back({viewProjection * model, glm::inverseTranspose(glm::mat3(model))});
    }
    const std::size_t start = instances_.Write(passInstances_.data(), passInstances_.size() * sizeof(MeshInstance));

    glActiveTexture(GL_TEXTURE0);
    MeshProgram* current = nullptr;
    for (const MeshBatch& batch : batches_.batches) {
        const MeshDraw& draw = pass.opaque[batches_.order[batch.first]];
        const GlMesh& mesh = meshes_.Get(draw.mesh);
        if (mesh.indexCount == 0) continue;
        const Material& material = *draw.material;
        const std::optional<UprightCylinder>& cylinder = draw.mesh->cylinder;
        MeshProgram* wanted = cylinder           ? cylinderMesh_.get()
                              : material.texture ? texturedMesh_.get()
                                                 : plainMesh_.get();
        if (wanted != current) {
            if (!Ready(wanted->program)) continue;
            UseMeshProgram(*(current = wanted));
        }
        glUniform4f(current->color, material.color.r, material.color.g, material.color.b, material.color.a);
        glUniform1f(current->unlit, material.unlit ? 1.0f : 0.0f);
        if (cylinder) glUniform3f(current->cylinder, cylinder->radius, cylinder->bottom, cylinder->top);
        glFrontFace(Mirrors(draw.model) ? GL_CCW : GL_CW);
        if (material.texture) glBindTexture(GL_TEXTURE_2D, textures_.Get(material.texture));
        glBindVertexArray(mesh.vertexArray);
        BindInstances(start, batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++current_.meshDraws;
        current_.meshInstances += static_cast<int>(batch.count);
    }
    glBindVertexArray(0);
}

// The background over the whole view at the far plane, after the opaque
// meshes: the depth test leaves it only where they left the view empty, so
// those pixels are not shaded twice. Then, where fog is, the same bands
// blended over the meshes alone (nearer than the far plane): each pixel of
// the view still takes one band. Bands of vertex colours follow the curves;
// the fragment does nothing but pass the colour on.
void GlRenderer::DrawBackground(const CameraPass& pass) {
    const BackgroundLook& look = pass.background;
    const bool fog = FogAt(look, 1) > 0;
    if (pass.clearFlags != Camera::ClearFlags::SolidColor || (IsFlat(look) && !fog) || !Ready(shade_)) return;
    const Color& top = look.color;
    shade_.Use();
    glUniform4f(shade_.Uniform("uTop"), top.r, top.g, top.b, top.a);
    glUniform3fv(shade_.Uniform("uDeepen"), 1, glm::value_ptr(Rgb(top) - Rgb(BackgroundAt(look, 1))));
    const GLint span = shade_.Uniform("uSpan"), fogged = shade_.Uniform("uFog"), rows = shade_.Uniform("uRows");
    auto draw = [&](float fromT, float toT, float left, float right, int n) {
        if (toT <= fromT || right <= left) return;
        glUniform4f(span, fromT, toT, left, right);
        glUniform1f(rows, static_cast<float>(n));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (n + 1));
    };
    glBindVertexArray(shadeVertexArray_);
    SetState(Blending::Opaque);
    glDepthMask(GL_FALSE);
    if (!IsFlat(look)) {
        glUniform3f(fogged, look.fogFrom, 0, 0);
        // Around the side of an upright cylinder (the tower's pole), which
        // covers what is behind it: above, both sides of it, below; rows in
        // proportion to the height each part spans.
        auto rowsOver = [](float from, float to) {
            return std::max(1, static_cast<int>(std::ceil((to - from) * kBackgroundRows - 0.01f)));
        };
        const ScreenHole hole = CylinderSide(pass);
        const int around = rowsOver(hole.fromT, hole.toT);
        draw(0, hole.fromT, -1, 1, rowsOver(0, hole.fromT));
        draw(hole.fromT, hole.toT, -1, hole.left, around);
        draw(hole.fromT, hole.toT, hole.right, 1, around);
        draw(hole.toT, 1, -1, 1, rowsOver(hole.toT, 1));
        ++current_.shadeDraws;
    }
    if (fog) {
        SetState(Blending::Blended);
        glDepthFunc(GL_GREATER);
        const float reach = look.fogReach > 0 ? std::min(look.fogReach, 1.0f) : 1.0f;
        glUniform3f(fogged, look.fogFrom, FogAt(look, 1), 1);
        draw(std::clamp(look.fogFrom, 0.0f, 1.0f), 1, -reach, reach, kFogRows);
        glDepthFunc(GL_LEQUAL);
        ++current_.shadeDraws;
    }
    glBindVertexArray(0);
}

// The widest upright cylinder's side as the view shows it, a pixel inside
// its outline: between the lines through its two ends' centres (the caps'
// halves beyond them are drawn too), as wide as it is. Only for an
// orthographic view that shows its axis upright; else no hole.
GlRenderer::ScreenHole GlRenderer::CylinderSide(const CameraPass& pass) const {
    ScreenHole hole;
    if (pass.projection[2][3] != 0) return hole;  // perspective
    const glm::mat4 viewProjection = pass.projection * pass.view;
    const glm::vec2 pixel = 2.0f / viewSize_;  // clip units
    for (const MeshDraw& draw : pass.opaque) {
        if (!draw.mesh->cylinder) continue;
        const UprightCylinder& c = *draw.mesh->cylinder;
        const float radius = c.radius * glm::length(glm::vec3(draw.model[0]));
        auto clip = [&](float y, float side) {
            glm::vec3 centre = glm::vec3(draw.model * glm::vec4(0, y, 0, 1));
            return glm::vec2(viewProjection * glm::vec4(centre + pass.right * (side * radius), 1));
        };
        const glm::vec2 topLeft = clip(c.top, -1), topRight = clip(c.top, 1);
        const glm::vec2 bottomLeft = clip(c.bottom, -1), bottomRight = clip(c.bottom, 1);
        const bool upright = std::abs(topLeft.x - bottomLeft.x) < pixel.x * 0.5f &&
                             std::abs(topRight.x - bottomRight.x) < pixel.x * 0.5f &&
                             std::abs(topLeft.y - topRight.y) < pixel.y * 0.5f;
        if (!upright) continue;
        const float left = std::min(topLeft.x, topRight.x) + 2 * pixel.x;
        const float right = std::max(topLeft.x, topRight.x) - 2 * pixel.x;
        const float fromT = std::clamp((1 - std::max(topLeft.y, bottomLeft.y)) / 2 + 2 * pixel.y / 2, 0.0f, 1.0f);
        const float toT = std::clamp((1 - std::min(topLeft.y, bottomLeft.y)) / 2 - 2 * pixel.y / 2, 0.0f, 1.0f);
        if (right - left > hole.right - hole.left && toT > fromT) hole = {fromT, toT, left, right};
    }
    return hole;
}

void GlRenderer::DrawBillboards(const CameraPass& pass) {
    if (pass.blended.empty() || !Ready(quad_)) return;
    batch_.Begin(pass.projection * pass.view);
    for (const BillboardDraw& b : pass.blended) {
        glm::vec3 halfRight = pass.right * (b.size.x * 0.5f), halfUp = pass.up * (b.size.y * 0.5f);
        glm::vec3 topLeft = b.center - halfRight + halfUp, topRight = b.center + halfRight + halfUp;
        glm::vec3 bottomLeft = b.center - halfRight - halfUp, bottomRight = b.center + halfRight - halfUp;
        glm::vec2 uvA = b.uv.Min(), uvB = b.uv.Max();
        const QuadVertex quad[6] = {
            {topLeft, uvA, b.color},         {topRight, {uvB.x, uvA.y}, b.color}, {bottomRight, uvB, b.color},
            {topLeft, uvA, b.color},         {bottomRight, uvB, b.color},         {bottomLeft, {uvA.x, uvB.y}, b.color},
        };
        batch_.Add(b.particle ? textures_.DotRegion() : textures_.Region(b.texture), quad, 6);
    }
    batch_.End();
}

void GlRenderer::DrawCanvas(const CanvasDraw& canvas) {
    if (canvas.items.empty() || !Ready(quad_)) return;
    batch_.Begin(canvas.screenToClip);
    for (const UiItem& item : canvas.items) {
        if (const auto* shape = std::get_if<UiShape>(&item)) {
            shapeVertices_.clear();
            for (const UiVertex& v : shape->vertices) shapeVertices_.push_back({{v.position, 0}, v.uv, v.color});
            if (!shape->texture && CoversMuch(*shape) && Ready(plainQuad_))
                batch_.AddPlain(shapeVertices_.data(), shapeVertices_.size());
            else
                batch_.Add(textures_.Region(shape->texture), shapeVertices_.data(), shapeVertices_.size());
        } else {
            AddText(std::get<UiText>(item));
        }
    }
    batch_.End();
}

void GlRenderer::AddText(const UiText& text) {
    const int pixels = TextPixels(text.pixelSize);
    const float stretch = text.stretch;  // a pop's, drawn size over rasterized size
    int wrapWidth = text.wrap && text.rect.width >= 1 ? static_cast<int>(text.rect.width / stretch) : 0;
    // The rim in quarter pixels, so near sizes share a picture.
    float outline = std::round(text.outlineWidth * 4) / 4;
    const GlText& gl =
        texts_.Get(text.text, pixels, text.color, text.alignment, wrapWidth, {outline, text.outlineColor}, text.typeface);
    if (!gl.region.texture) return;
    glm::vec2 size = glm::vec2(gl.width, gl.height) * stretch;
    glm::vec2 at = text.rect.Min() + (text.rect.Size() - size) *
                                         glm::vec2(AlignmentX(text.alignment), AlignmentY(text.alignment));
    if (stretch == 1.0f) at = glm::round(at);  // whole pixels keep the glyphs sharp
    glm::vec2 from = at + glm::vec2(gl.visible.x, gl.visible.y) * stretch;
    glm::vec2 to = from + glm::vec2(gl.visible.width, gl.visible.height) * stretch;
    batch_.AddRect(gl.region, from, to, {0, 0}, {1, 1}, {1, 1, 1, text.color.a});
}

void GlRenderer::DrawLabels(const std::vector<overlay::LabelCommand>& labels, glm::vec2 screenSize) {
    if (labels.empty() || !Ok() || !Ready(quad_)) return;
    SetState(Blending::BlendedOnTop);
    batch_.Begin(OverlayScreenToClip(screenSize));
    // An overlay label is one line, running past its rect rather than breaking.
    for (const overlay::LabelCommand& label : labels)
        AddText({label.text, label.rect, static_cast<float>(label.style.fontSize), label.style.color,
                 label.style.alignment, false});
    batch_.End();
}

void GlRenderer::EndFrame() {
    current_.quadDrawCalls = batch_.DrawCalls();
    current_.plainQuadDraws = batch_.PlainDrawCalls();
    last_ = current_;
    texts_.EndFrame();
    meshes_.DropUnused();
    textures_.DropUnused();
    atlas_.EndFrame();
}

}  // namespace kel::gl
