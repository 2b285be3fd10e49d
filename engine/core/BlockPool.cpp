#include "engine/core/BlockPool.h"

#include <array>
#include <mutex>

namespace kel::blockpool {

namespace {

#if defined(__SANITIZE_ADDRESS__)  // GCC and Clang under -fsanitize=address
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 512;

// A free block holds the link to the next free one of its size.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, kLargest / kStep> free{};  // by size class
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: blocks may come back during exit
    return *pool;
}

bool Pooled(std::size_t size) { return kPooled && size > 0 && size <= kLargest; }
std::size_t ClassOf(std::size_t size) { return (size - 1) / kStep; }

}  // namespace

void* Take(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t k = ClassOf(size);
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.free[k]) {
            pool.free[k] = block->next;
            return block;
        }
    }
    return ::operator new((k + 1) * kStep);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooled(size)) return ::operator delete(block);
    const std::size_t k = ClassOf(size);
    Pool& pool = ThePool();
    auto* freed = static_cast<FreeBlock*>(block);
    std::lock_guard lock(pool.mutex);
    freed->next = pool.free[k];
    pool.free[k] = freed;
}

}  // namespace kel::blockpool
