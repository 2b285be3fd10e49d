/*
 * Checks in one table how the sample count follows from the renderer's name, the count wanted, the
 * driver's most and whether software rasterizers may multisample too.
 */
#include <gtest/gtest.h>

#include "engine/app/Multisample.h"

namespace kel {
namespace {

TEST(MultisampleSamples, FourWhereHardwareDrawsNoneOnASoftwareRasterizer) {
    struct Case {
        const char* renderer;
        int wanted, most;
        bool inSoftware;
        int expected;
    };
    // A wanted count above the most is cut down to it, so 4 against 2 gives 2, and a cut that ends
    // at 1 counts as 0. A software renderer gets 0 even where 8 are allowed, unless inSoftware is
    // true.
    const Case cases[] = {
        {"Mali-G78", 4, 16, false, 4},
        {"Adreno (TM) 650", 4, 8, false, 4},
        {"PowerVR Rogue GE8320", 4, 2, false, 2},  // what the driver allows
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 4, 8, false, 4},
        {"Mali-G52", 4, 1, false, 0},  // one sample is none
        {"Mali-G52", 0, 16, false, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 8, false, 0},
        {"softpipe", 4, 8, false, 0},
        {"Google SwiftShader", 4, 4, false, 0},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 4, 4, false, 0},
        {"Software Rasterizer", 4, 4, false, 0},
        {"D3D12 (Microsoft Basic Render Driver)", 4, 4, false, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 8, true, 4},  // asked for on purpose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(MultisampleSamples(c.renderer, c.wanted, c.most, c.inSoftware), c.expected);
    }
}

}  // namespace
}  // namespace kel
