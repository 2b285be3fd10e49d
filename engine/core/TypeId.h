#pragma once
// Small numbers standing for C++ types, so that finding a component compares
// numbers instead of walking RTTI. Every behaviour knows the id of its own
// type; whether that type is-a T is asked of dynamic_cast once per pair of
// types and remembered. Frame-thread only, like the scene graph.
#include <cstdint>
#include <vector>

namespace kel {

using TypeId = std::uint32_t;

TypeId NewTypeId();

template <class T>
TypeId TypeIdOf() {
    static const TypeId id = NewTypeId();
    return id;
}

namespace type_internal {
enum class Kinship : std::int8_t { Unknown, No, Yes };
// The remembered answer for (a type asked for, an object's own type).
Kinship& KinshipOf(TypeId asked, TypeId own);
}  // namespace type_internal

}  // namespace kel
