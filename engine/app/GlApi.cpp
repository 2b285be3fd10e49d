/*
 * Turns the environment setting into a context choice; an unknown value still yields desktop GL,
 * along with an error line for the caller.
 */
#include "engine/app/GlApi.h"

#include <cstdlib>
#include <string_view>

namespace kel {

GlApiChoice ParseGlApi(const char* value) {
    // getenv returns null for an unset variable, and a string_view cannot be built from null.
    std::string_view text = value ? value : "";
    if (text.empty() || text == "gl") return {GlApi::Desktop, ""};
    if (text == "es") return {GlApi::Es, ""};
    return {GlApi::Desktop, "kelvorin: bad value '" + std::string(text) + "' for KELVORIN_GL (expected es or gl)"};
}

GlApiChoice GlApiFromEnvironment() { return ParseGlApi(std::getenv("KELVORIN_GL")); }

const char* RequestedContextName(GlApi api) { return api == GlApi::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

}  // namespace kel
