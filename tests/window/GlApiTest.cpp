// KELVORIN_GL picks the kind of OpenGL; a value it does not know is said, not
// silently taken for desktop GL.
#include <gtest/gtest.h>

#include "engine/app/GlApi.h"

namespace kel {
namespace {

TEST(GlApiChoice, KnownValuesPickTheApiAndOthersAreAnError) {
    struct Case {
        const char* value;
        GlApi api;
        bool error;
    };
    const Case cases[] = {{nullptr, GlApi::Desktop, false}, {"", GlApi::Desktop, false}, {"gl", GlApi::Desktop, false},
                          {"es", GlApi::Es, false},         {"ES", GlApi::Desktop, true}, {"gles", GlApi::Desktop, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        GlApiChoice choice = ParseGlApi(c.value);
        EXPECT_EQ(choice.api, c.api);
        EXPECT_EQ(!choice.error.empty(), c.error) << choice.error;
    }
    EXPECT_EQ(ParseGlApi("gles").error, "kelvorin: bad value 'gles' for KELVORIN_GL (expected es or gl)");
}

}  // namespace
}  // namespace kel
