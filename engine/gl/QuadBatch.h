#pragma once
// Collects textured, coloured triangles and draws them with as few calls as
// the texture changes allow: UI shapes, text, sprites and particles all go
// through one streamed vertex buffer (StreamBuffer.h) and the Quad shader.
// Pictures come as regions (GlAtlas.h): those that share an atlas page share
// a call. Plain-colour triangles may instead go through a second program
// that samples nothing (AddPlain): worth its own call for a large shape.
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/gl/GlAtlas.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/StreamBuffer.h"

namespace kel::gl {

struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    Color color;
};

class QuadBatch {
public:
    QuadBatch(GlProgram& program, GlProgram& plainProgram);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts a run of triangles placed by `transform` (position -> clip).
    void Begin(const glm::mat4& transform);
    // Triangles whose texture coordinates are the picture's own (0..1): mapped into its region.
    void Add(const TextureRegion& region, const QuadVertex* vertices, std::size_t count);
    // A rectangle with corners a (uv top-left) .. b (uv bottom-right), on the z = 0 plane.
    void AddRect(const TextureRegion& region, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, Color color);
    // Triangles of their vertex colours alone, through the plain program.
    void AddPlain(const QuadVertex* vertices, std::size_t count);
    void End();  // draws what is left

    int DrawCalls() const { return drawCalls_; }
    int PlainDrawCalls() const { return plainDrawCalls_; }  // of those, through the plain program
    // A new frame: the draw count starts again, and so does the vertex buffer.
    void NewFrame() {
        drawCalls_ = plainDrawCalls_ = 0;
        vertices_.NewFrame();
    }

private:
    void Flush();

    GlProgram& program_;
    GlProgram& plainProgram_;
    glm::mat4 transform_{1};
    GlProgram* inUse_ = nullptr;  // the program set up for this batch so far
    GLuint vertexArray_ = 0;
    StreamBuffer vertices_;
    std::vector<QuadVertex> pending_;  // not yet drawn
    GLuint texture_ = 0;
    bool plain_ = false;  // the pending triangles go through the plain program
    int drawCalls_ = 0, plainDrawCalls_ = 0;
};

}  // namespace kel::gl
