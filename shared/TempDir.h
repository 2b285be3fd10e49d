#pragma once
// A fresh folder under the system temp folder, removed with everything in it.
// One that cannot be made ends the process: an empty path would put a test's
// or a benchmark's save in the current folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kel::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kel-platform-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (!made) {
            std::perror(("cannot make a temporary folder " + pattern).c_str());
            std::abort();
        }
        path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace kel::testing
