#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace kel {

void AssertFailed(const char* condition, const char* why, const char* file, int line) {
    // Straight to stderr: the log's sinks may be what broke.
    std::fprintf(stderr, "KEL_ASSERT failed: %s (%s) at %s:%d\n", why, condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace kel
