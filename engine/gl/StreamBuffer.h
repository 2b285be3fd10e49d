#pragma once
// A GL array buffer for data sent anew every frame (UI and billboard
// vertices, mesh instances). A frame's writes go one after another into
// storage kept from frame to frame, so a steady frame neither re-creates the
// buffer's storage nor writes over data an earlier draw of the same frame
// still reads. Storage is made again, larger, only when a frame needs more.
#include <cstddef>

#include <epoxy/gl.h>

namespace kel::gl {

class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    GLuint Id() const { return buffer_; }
    // Binds the buffer to GL_ARRAY_BUFFER and copies `bytes` in after what
    // this frame wrote so far; returns the byte offset they start at.
    std::size_t Write(const void* data, std::size_t bytes);
    void NewFrame() { used_ = 0; }

private:
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0, used_ = 0;
};

}  // namespace kel::gl
