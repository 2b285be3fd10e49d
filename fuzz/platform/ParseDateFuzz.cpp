// ParseDate on arbitrary bytes: never crashes, and whatever it accepts is a real
// date that its short text reads back to.
#include "engine/platform/Device.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<kel::Date> date = kel::ParseDate(text);
    if (!date) return 0;
    if (!kel::IsValidDate(*date)) __builtin_trap();
    if (kel::ParseDate(kel::FormatShortDate(*date)) != date) __builtin_trap();
    if (size > 10) __builtin_trap();  // no accepted layout is longer than "yyyy-MM-dd"
    kel::Date next = date->AddDays(1);
    if (!(next > *date) || next.AddDays(-1) != *date) __builtin_trap();
    return 0;
}
