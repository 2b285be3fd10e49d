#pragma once
// Which OpenGL a window asks SDL for: the desktop's 3.3 core profile, or
// OpenGL ES 3.0 as on a phone (`--gles`, or KELVORIN_GL=es for runs whose
// flags are fixed, such as the window tests). Android always gets ES.
#include <string>

namespace kel {

enum class GlApi { Desktop, Es };

struct GlApiChoice {
    GlApi api = GlApi::Desktop;
    std::string error;  // one line; empty when the value was good
};

// A KELVORIN_GL value: unset, empty or "gl" is desktop GL, "es" OpenGL ES.
GlApiChoice ParseGlApi(const char* value);
GlApiChoice GlApiFromEnvironment();

// What the window asks for: "OpenGL 3.3 core" or "OpenGL ES 3.0".
const char* RequestedContextName(GlApi api);

}  // namespace kel
