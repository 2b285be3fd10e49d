/*
 * Hands out type ids by counting up and grows the table of remembered type answers, whose new
 * cells start as Unknown.
 */
#include "engine/core/TypeId.h"

namespace kel {

TypeId NewTypeId() {
    static TypeId next = 1;  // 0: a behaviour that never learnt its type
    return next++;
}

namespace type_internal {

std::vector<std::vector<Kinship>>& Kinships() {
    static std::vector<std::vector<Kinship>> table;
    return table;
}

Kinship& GrowKinships(TypeId asked, TypeId own) {
    std::vector<std::vector<Kinship>>& table = Kinships();
    if (asked >= table.size()) table.resize(asked + 1);
    std::vector<Kinship>& row = table[asked];
    // Growing may move the row, so a reference into it must not be kept across another lookup.
    if (own >= row.size()) row.resize(own + 1, Kinship::Unknown);
    return row[own];
}

}  // namespace type_internal
}  // namespace kel
