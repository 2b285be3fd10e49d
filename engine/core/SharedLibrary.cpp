/*
 * Loads a library through dlopen on first need. The first Open tries the names in order and its
 * outcome, good or bad, stands for later calls; a symbol lookup goes through Open first.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace kel {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}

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
    if (!Open()) return nullptr;
    void* found = dlsym(handle_, symbol);
    if (!found) error_ = names_.front() + " has no " + symbol;
    return found;
}

}  // namespace kel
