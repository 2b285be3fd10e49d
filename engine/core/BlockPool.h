#pragma once
// Recycled memory for the scene's many small pieces: scene objects, their
// behaviours and their lists of children and behaviours. A level that unloads
// gives its blocks back here and the next one takes them again, so loading a
// level goes to the heap for little more than what the last one did not have.
//
// Blocks are kept by size, in steps of 16 bytes up to 512; larger requests go
// to the heap as usual. Freed blocks stay in the pool for the life of the
// process (a level's worth: a few hundred kilobytes). Safe from any thread.
// Built with AddressSanitizer, every block comes from the heap and goes back
// to it, so a use after free is still caught there.
#include <cstddef>
#include <new>

namespace kel::blockpool {

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

// For the standard containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kel::blockpool
