#include "engine/core/SharedLibrary.h"

#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace kel {

namespace {

std::vector<SharedLibrary::LinkedFunction>& Linked() {
    static std::vector<SharedLibrary::LinkedFunction> functions;
    return functions;
}

void* FindLinked(const char* symbol) {
    for (const auto& [name, address] : Linked())
        if (std::strcmp(name, symbol) == 0) return address;
    return nullptr;
}

}  // namespace

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}

void SharedLibrary::ProvideLinked(std::initializer_list<LinkedFunction> functions) {
    Linked().insert(Linked().end(), functions.begin(), functions.end());
}

#if defined(__EMSCRIPTEN__)

// No dynamic loading: the library "opens" when the program linked it in,
// which the first function handed over from it shows. The names tell the
// libraries apart only by the functions asked for, so Open answers for any
// linked function and Find for the one asked.
bool SharedLibrary::Open() {
    tried_ = true;
    if (!Linked().empty()) return true;
    if (error_.empty()) error_ = names_.front() + " is not linked into this build";
    return false;
}

void* SharedLibrary::Find(const char* symbol) {
    void* found = FindLinked(symbol);
    if (!found) error_ = names_.front() + " is not linked into this build (no " + symbol + ")";
    return found;
}

#else

bool SharedLibrary::Open() {
    if (tried_) return handle_ != nullptr;
    tried_ = true;
    for (const std::string& name : names_) {
        // Never closed: the functions bound from it live as long as the process.
        handle_ = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (handle_) return true;
        const char* why = dlerror();
        // The first name's reason is kept; later failures do not replace it.
        if (error_.empty()) error_ = why ? why : "cannot open " + name;
    }
    return false;
}

void* SharedLibrary::Find(const char* symbol) {
    if (void* linked = FindLinked(symbol)) return linked;
    if (!Open()) return nullptr;
    void* found = dlsym(handle_, symbol);
    if (!found) error_ = names_.front() + " has no " + symbol;
    return found;
}

#endif

}  // namespace kel
