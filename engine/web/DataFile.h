#pragma once
// "file://" addresses, read from the data folder only.
//
// The address is "file://" and an absolute path, taken as written (no %
// escapes; extra leading slashes are harmless: "file:///" + "/data/x" works).
// The path is resolved (symbolic links and ".." followed) and refused unless
// it ends inside DataFolder::Path(), itself resolved the same way, and names
// a regular file of at most maxBytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace kel::web {

struct DataFileResult {
    std::string bytes;
    std::string error;  // "" when bytes holds the file
};

DataFileResult ReadDataFileAddress(std::string_view url, std::size_t maxBytes);

}  // namespace kel::web
