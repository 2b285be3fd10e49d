/*
 * Looks up an error item's name and message in one constant table and fills the message's {} holes
 * with the caller's parts.
 */
#include "engine/core/ErrorItems.h"

#include <array>

namespace kel {

namespace {

struct Row {
    std::string_view name;
    std::string_view message;
};

// Rows are found by the item's numeric value, so their order must match the enum, with None at 0.
constexpr std::array kRows = {
    Row{"None", ""},
#define KEL_ERROR_ITEM_ROW(id, message) Row{#id, message},
    KEL_ERROR_ITEMS(KEL_ERROR_ITEM_ROW)
#undef KEL_ERROR_ITEM_ROW
};

const Row& RowOf(ErrorItem item) {
    auto i = static_cast<std::size_t>(item);
    // A value outside the table falls back to the None row, whose message is empty.
    return i < kRows.size() ? kRows[i] : kRows[0];
}

}  // namespace

std::string_view ErrorItemName(ErrorItem item) { return RowOf(item).name; }
std::string_view ErrorItemMessage(ErrorItem item) { return RowOf(item).message; }

// Parts fill holes from left to right: "a {} b {}" with only "x" gives "a x b ", and surplus parts
// are ignored.
std::string ErrorItemText(ErrorItem item, std::initializer_list<std::string_view> parts) {
    std::string_view message = RowOf(item).message;
    std::string text;
    text.reserve(message.size() + 32);
    const std::string_view* part = parts.begin();
    for (std::size_t at = 0;;) {
        std::size_t hole = message.find("{}", at);
        // With no hole left, the huge count is cut to the rest of the message.
        text.append(message.substr(at, hole - at));
        if (hole == std::string_view::npos) break;
        if (part != parts.end()) text.append(*part++);
        at = hole + 2;
    }
    return text;
}

}  // namespace kel
