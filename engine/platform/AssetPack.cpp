/*
 * Builds asset packs and checks their indexes, wholly in memory. A reader calls PackIndexSize with
 * a growing head until it asks for no more than is there, then gives that head to ParsePackIndex,
 * which returns a map only if each entry passes its checks. MakePack writes the same layout, and
 * Get and Put keep both sides little-endian.
 */
#include "engine/platform/AssetPack.h"

#include <cstring>

namespace kel {
namespace {

constexpr std::size_t kHeadSize = kPackMagicSize + 4;
constexpr std::size_t kEntryFixed = 2 + 8 + 8;  // besides its name

std::uint64_t Get(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // Goes from the highest byte down: 2C 01 gives 1, then 1 * 256 + 44 = 300. The caller must
    // have checked that the bytes are there.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

void Put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool HasMagic(std::span<const std::uint8_t> head) {
    return head.size() >= kPackMagicSize && std::memcmp(head.data(), kPackMagic, kPackMagicSize) == 0;
}

}  // namespace

bool IsAssetName(std::string_view name) {
    // 0xFFFF is the longest name the index's 16-bit length can state.
    if (name.empty() || name.size() > 0xFFFF) return false;
    std::size_t from = 0;
    while (true) {
        std::size_t to = name.find('/', from);
        std::string_view part = name.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
        // "/a", "a//b" and "a/" each yield an empty part. The explicit length 2 keeps the NUL in
        // the searched set.
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
            return false;
        if (to == std::string_view::npos) return true;
        from = to + 1;
    }
}

std::size_t PackIndexSize(std::span<const std::uint8_t> head) {
    if (head.size() < kHeadSize) return kHeadSize;
    if (!HasMagic(head)) return 0;
    std::uint64_t count = Get(head, kPackMagicSize, 4);
    if (count > kPackMaxEntries) return 0;
    std::size_t at = kHeadSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        // For one file with a 5-byte name, the answers run 12, 14, then 12 + 26 + 5 = 43, which
        // stays the answer once 43 bytes are there.
        if (head.size() < at + 2) return at + 2;
        at += kEntryFixed + static_cast<std::size_t>(Get(head, at, 2));
    }
    return at;
}

std::optional<PackIndex> ParsePackIndex(std::span<const std::uint8_t> head, std::uint64_t fileSize, std::string& why) {
    if (fileSize < kHeadSize) {
        why = "too short for an asset pack (" + std::to_string(fileSize) + " bytes)";
        return std::nullopt;
    }
    if (!HasMagic(head) || head.size() < kHeadSize) {
        why = "not an asset pack (no KELPACK1 at its start)";
        return std::nullopt;
    }
    std::uint64_t count = Get(head, kPackMagicSize, 4);
    if (count > kPackMaxEntries) {
        why = "it claims " + std::to_string(count) + " files, more than a pack holds";
        return std::nullopt;
    }
    PackIndex index;
    std::size_t at = kHeadSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The name's length is read only after the first test has shown that its two bytes exist.
        if (head.size() < at + 2 || head.size() < at + kEntryFixed + Get(head, at, 2)) {
            why = "its index is cut short (file " + std::to_string(i + 1) + " of " + std::to_string(count) + ")";
            return std::nullopt;
        }
        std::size_t length = static_cast<std::size_t>(Get(head, at, 2));
        std::string name(reinterpret_cast<const char*>(head.data() + at + 2), length);
        at += 2 + length;
        PackEntry entry{Get(head, at, 8), Get(head, at + 8, 8)};
        at += 16;
        if (!IsAssetName(name)) {
            why = "file " + std::to_string(i + 1) + " has a name no asset may have";
            return std::nullopt;
        }
        // Subtracting avoids a sum that could wrap, and the first test keeps the subtraction from
        // going below zero. With 100 bytes, offset 90 and size 20 fail, as 20 > 10.
        if (entry.offset > fileSize || entry.size > fileSize - entry.offset) {
            why = "'" + name + "' lies past the pack's end (" + std::to_string(fileSize) + " bytes)";
            return std::nullopt;
        }
        // emplace leaves an existing entry alone and reports false, which exposes the repeat.
        if (!index.emplace(std::move(name), entry).second) {
            why = "a name is there twice";
            return std::nullopt;
        }
    }
    return index;
}

std::vector<std::uint8_t> MakePack(const std::map<std::string, std::vector<std::uint8_t>>& files) {
    std::vector<std::uint8_t> out(kPackMagic, kPackMagic + kPackMagicSize);
    Put(out, files.size(), 4);
    // File bytes start right after the index, so its full size is needed before the first entry is
    // written.
    std::uint64_t offset = kHeadSize;
    for (const auto& [name, bytes] : files) offset += kEntryFixed + name.size();
    for (const auto& [name, bytes] : files) {
        Put(out, name.size(), 2);
        out.insert(out.end(), name.begin(), name.end());
        Put(out, offset, 8);
        Put(out, bytes.size(), 8);
        offset += bytes.size();
    }
    // Same map order as the entries above, or the offsets would point at the wrong files.
    for (const auto& [name, bytes] : files) out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

}  // namespace kel
