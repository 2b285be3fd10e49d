#include "engine/gl/StreamBuffer.h"

#include <algorithm>

namespace kel::gl {

StreamBuffer::StreamBuffer() { glGenBuffers(1, &buffer_); }

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer_); }

std::size_t StreamBuffer::Write(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (used_ + bytes > capacity_) {
        // New storage, with room to grow; draws already sent keep the old
        // storage until they are done with it.
        capacity_ = std::max(capacity_ * 2, bytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        used_ = 0;
    }
    const std::size_t at = used_;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    used_ += bytes;
    return at;
}

}  // namespace kel::gl
