#pragma once
// The push server's base address as --push-base gives it, and the two
// addresses made from it. Accepted forms:
//   https://host[:port][/path]    any host
//   http://host[:port][/path]     only this machine (127.x, localhost, [::1])
//   file:///path                  files of the data folder
//   off (any letter case) or ""   the promotion is off
// Trailing slashes of the path go; the host is never touched.
#include <string>
#include <string_view>

namespace pushserver {

struct Base {
    std::string address;  // "" when the promotion is off
    std::string error;    // one line when the text is no usable base
};

Base Parse(std::string_view flag);

// base + "/game/push/push-" + file, the file name escaped as a path segment.
std::string ConfigAddress(const std::string& base, const std::string& file);
// base + "/game/push/img": the folder the pictures are fetched from.
std::string PictureFolder(const std::string& base);

}  // namespace pushserver
