// Reading a picture's size from its first bytes, without a decoder.
#include "engine/picture/PictureCodec.h"

#include <algorithm>
#include <iterator>

namespace kel {
namespace {

// Does no bounds check: the caller must know that at + bytes fits. The bytes 0x01 0x2c give 1 *
// 256 + 44 = 300.
std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
}

std::optional<PictureHeader> PeekPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), chunk length (4), type (4), width (4) and height (4), so
    // the fixed offsets below stay in range.
    if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return std::nullopt;
    // The first chunk must be IHDR: length 13, then width and height.
    if (BigEndian(b, 8, 4) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    std::uint32_t w = BigEndian(b, 16, 4), h = BigEndian(b, 20, 4);
    // Larger values would not fit the int fields of PictureHeader.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureHeader{PictureFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool IsStartOfFrame(std::uint8_t marker) {
    // The three excluded markers lie in the same range but do not start a frame.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks the segments up to the first start-of-frame, which carries the size.
std::optional<PictureHeader> PeekJpeg(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
    std::size_t at = 2;
    while (at < b.size()) {
        if (b[at] != 0xff) return std::nullopt;
        while (at < b.size() && b[at] == 0xff) ++at;  // fill bytes
        if (at >= b.size()) return std::nullopt;
        std::uint8_t marker = b[at++];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
        // No frame header is expected once the scan data or the end of the image is reached.
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || at + 2 > b.size()) return std::nullopt;
        std::size_t length = BigEndian(b, at, 2);
        // The length counts its own two bytes, so less than 2 is malformed.
        if (length < 2 || at + length > b.size()) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            // Length (2), precision (1), height (2) and width (2) make 7 bytes; height comes
            // first.
            if (length < 7) return std::nullopt;
            int h = static_cast<int>(BigEndian(b, at + 3, 2)), w = static_cast<int>(BigEndian(b, at + 5, 2));
            if (w == 0 || h == 0) return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, w, h};
        }
        // at still points to the length field, so this lands on the next marker.
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> PeekPicture(std::span<const std::uint8_t> bytes) {
    if (auto png = PeekPng(bytes)) return png;
    return PeekJpeg(bytes);
}

}  // namespace kel
