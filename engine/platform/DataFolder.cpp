#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/platform/LogText.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kel {
namespace {

std::mutex g_folderMutex;
std::string g_folder;  // empty until Set or the first Path()

std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string DefaultFolder() {
    if (char* pref = SDL_GetPrefPath("Kelvorin", "kelvorin")) {
        std::string path = WithoutTrailingSeparator(pref);
        SDL_free(pref);
        return path;
    }
    std::error_code ec;
    std::string fallback = (fs::temp_directory_path(ec) / "kelvorin").string();
    log::Info("files: no data folder from SDL (" + std::string(SDL_GetError()) + "); using " + fallback);
    fs::create_directories(fallback, ec);
    return fallback;
}

bool IsSafePart(std::string_view part) {
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos;
}

std::string Errno() { return std::strerror(errno); }

bool Fail(const std::string& path, const std::string& why) {
    log::Info("files: cannot write " + path + ": " + why);
    return false;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename survive a power cut, not only a crash.
void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    fs::path target(path);
    if (path.empty() || !target.has_filename()) return Fail(path, "not a file name");
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(path, "no temporary file in " + dir.string() + ": " + Errno());

    std::string why;
    if (!WriteAll(fd, data, size)) why = "write: " + Errno();
    else if (::fsync(fd) != 0) why = "fsync: " + Errno();
    if (::close(fd) != 0 && why.empty()) why = "close: " + Errno();
    if (why.empty() && ::rename(temp.c_str(), path.c_str()) != 0) why = "rename: " + Errno();
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return Fail(path, why);
    }
    SyncFolder(dir);
    return true;
}

}  // namespace

bool DataFolder::Set(const std::string& path) {
    std::string folder = WithoutTrailingSeparator(path);
    {
        std::lock_guard lock(g_folderMutex);
        g_folder = folder;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        log::Info("files: cannot make the data folder \"" + folder + "\"" + (ec ? ": " + ec.message() : ""));
        return false;
    }
    return true;
}

std::string DataFolder::Path() {
    std::lock_guard lock(g_folderMutex);
    if (g_folder.empty()) g_folder = DefaultFolder();
    return g_folder;
}

void DataFolder::Reset() {
    std::lock_guard lock(g_folderMutex);
    g_folder.clear();
}

bool DataFolder::IsPlainFileName(std::string_view name) {
    return IsSafePart(name) && name.find('/') == std::string_view::npos;
}

std::string DataFolder::Combine(std::string_view name) {
    bool safe = !name.empty();
    for (std::size_t start = 0; safe && start <= name.size();) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        safe = IsSafePart(name.substr(start, end - start));
        start = end + 1;
    }
    if (!safe) {
        log::Info("files: refusing a name outside the data folder: \"" + OneLineForLog(name) + "\"");
        return "";
    }
    return Path() + "/" + std::string(name);
}

namespace files {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::optional<std::string> ReadText(const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rbe");
    if (!f) {
        log::Info("files: cannot read " + path + ": " + (path.empty() ? "no name" : Errno()));
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool failed = std::ferror(f);
    std::string why = failed ? Errno() : "";
    std::fclose(f);
    if (failed) {
        log::Info("files: cannot read " + path + ": " + why);
        return std::nullopt;
    }
    return text;
}

bool WriteText(const std::string& path, std::string_view text) {
    return WriteAtomically(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, bytes.data(), bytes.size());
}

}  // namespace files
}  // namespace kel
