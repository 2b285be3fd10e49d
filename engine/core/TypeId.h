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
// The remembered answers, [asked][own]; rows grow as types are asked about.
std::vector<std::vector<Kinship>>& Kinships();
Kinship& GrowKinships(TypeId asked, TypeId own);
// The remembered answer for (a type asked for, an object's own type): asked
// for every component looked up, so the common case stays inline.
inline Kinship& KinshipOf(TypeId asked, TypeId own) {
    static std::vector<std::vector<Kinship>>& table = Kinships();
    if (asked < table.size())
        if (std::vector<Kinship>& row = table[asked]; own < row.size()) return row[own];
    return GrowKinships(asked, own);
}
}  // namespace type_internal

}  // namespace kel
