/*
 * Gathers triangles and draws them in the order they were added, starting a new draw call only
 * when the texture or the program changes. The expected order is Begin, the adds, then End;
 * triangles still pending at the next Begin are dropped. Each Flush appends to the stream buffer
 * and draws from where that write landed.
 */
#include "engine/gl/QuadBatch.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace kel::gl {

QuadBatch::QuadBatch(GlProgram& program, GlProgram& plainProgram) : program_(program), plainProgram_(plainProgram) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so this bind
    // must come first. The buffer keeps its id when its storage grows, so the layout is set up
    // just once.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(QuadVertex, position));
    attribute(1, 2, offsetof(QuadVertex, uv));
    attribute(2, 4, offsetof(QuadVertex, color));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() { glDeleteVertexArrays(1, &vertexArray_); }

void QuadBatch::Begin(const glm::mat4& transform) {
    transform_ = transform;
    // No program counts as set up, so the next Flush uploads this batch's transform.
    inUse_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    pending_.clear();
    texture_ = 0;
    plain_ = false;
}

void QuadBatch::Add(const TextureRegion& region, const QuadVertex* vertices, std::size_t count) {
    if (plain_ || region.texture != texture_) {
        Flush();
        texture_ = region.texture;
        plain_ = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        QuadVertex& v = pending_.emplace_back(vertices[i]);
        v.uv = region.Map(v.uv);
    }
}

void QuadBatch::AddRect(const TextureRegion& region, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, Color color) {
    const QuadVertex quad[6] = {
        {{a.x, a.y, 0}, {uvA.x, uvA.y}, color}, {{b.x, a.y, 0}, {uvB.x, uvA.y}, color},
        {{b.x, b.y, 0}, {uvB.x, uvB.y}, color}, {{a.x, a.y, 0}, {uvA.x, uvA.y}, color},
        {{b.x, b.y, 0}, {uvB.x, uvB.y}, color}, {{a.x, b.y, 0}, {uvA.x, uvB.y}, color},
    };
    Add(region, quad, 6);
}

void QuadBatch::AddPlain(const QuadVertex* vertices, std::size_t count) {
    if (!plain_) {
        // Flushed before the flag flips: Flush picks the program from plain_, so textured
        // triangles waiting here would otherwise be drawn without their texture.
        Flush();
        plain_ = true;
    }
    pending_.insert(pending_.end(), vertices, vertices + count);
}

void QuadBatch::End() { Flush(); }

void QuadBatch::Flush() {
    if (pending_.empty()) return;
    GlProgram& program = plain_ ? plainProgram_ : program_;
    if (inUse_ != &program) {  // set up once a batch, not at every texture change
        inUse_ = &program;
        program.Use();
        glUniformMatrix4fv(program.Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(transform_));
        if (!plain_) glUniform1i(program.Uniform("uTexture"), 0);
    }
    if (!plain_) glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    const std::size_t at = vertices_.Write(pending_.data(), pending_.size() * sizeof(QuadVertex));
    // Each write is a whole number of vertices, so the division is exact: after a frame's first
    // flush of 6 vertices, a second flush of 6 starts at vertex 6.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at / sizeof(QuadVertex)), static_cast<GLsizei>(pending_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    plainDrawCalls_ += plain_;
    pending_.clear();
}

}  // namespace kel::gl
