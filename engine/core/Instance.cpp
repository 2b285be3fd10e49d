/*
 * Reports each type found missing in one info line under its demangled name, and stays silent on
 * repeats.
 */
#include "engine/core/Instance.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

#include "engine/core/Log.h"

namespace kel::instance_internal {
namespace {

std::string ReadableName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free; if it fails, the raw type name is used
    // instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace

void SayMissing(const std::type_info& type) {
    static std::set<std::type_index> said;
    if (!said.insert(type).second) return;
    log::Info(ReadableName(type) + ": none is loaded; what needs it is skipped");
}

}  // namespace kel::instance_internal
