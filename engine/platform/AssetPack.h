#pragma once
// The asset pack: the files a build ships, in one archive the game reads as a
// phone reads the files inside its package (engine/platform/Assets.h). The
// build makes it beside the executable (tools/pack).
//
// Layout, little-endian:
//   "KELPACK1"                          8 bytes
//   count                               u32
//   count entries: nameLength u16, name (UTF-8, '/'-separated), offset u64, size u64
//   the files' bytes, where the entries say
// A reader trusts nothing of it: ParsePackIndex refuses a count or a name
// the file cannot hold, an entry past the end, a repeated or unsafe name.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

inline constexpr char kPackMagic[] = "KELPACK1";
inline constexpr std::size_t kPackMagicSize = 8;
inline constexpr std::uint32_t kPackMaxEntries = 1u << 16;

struct PackEntry {
    std::uint64_t offset = 0, size = 0;
};
using PackIndex = std::map<std::string, PackEntry, std::less<>>;

// True for a name an asset may have: '/'-separated parts, none empty, "." or
// "..", no backslash or NUL, not starting with '/'.
bool IsAssetName(std::string_view name);

// The index of a pack whose first bytes are `head` and whose whole length is
// fileSize; `head` must hold the whole index (PackIndexSize says how much that
// is). nullopt with why when the pack is not one or is damaged.
std::optional<PackIndex> ParsePackIndex(std::span<const std::uint8_t> head, std::uint64_t fileSize, std::string& why);
// How many leading bytes ParsePackIndex needs, read from the first 12 (magic
// and count) and then from the names' lengths: call with what you have, it
// answers with what it wants (at least 12), or 0 when the bytes it has already
// show the pack is no pack.
std::size_t PackIndexSize(std::span<const std::uint8_t> head);

// The pack of these files (name → bytes), in name order.
std::vector<std::uint8_t> MakePack(const std::map<std::string, std::vector<std::uint8_t>>& files);

}  // namespace kel
