#include "engine/web/DataFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/DataFolder.h"

namespace kel::web {
namespace {

DataFileResult Refuse(std::string why) { return {"", std::move(why)}; }

// The path with every link and ".." resolved; "" (and errno) when it does not exist.
std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool IsInside(const std::string& path, const std::string& folder) {
    // The slash keeps siblings out: for folder "/data", "/data/x" is inside but "/database/x" is
    // not, nor is the folder itself. folder must not be empty.
    std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.size() > prefix.size() && path.starts_with(prefix);
}

DataFileResult ReadOpened(int fd, const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    // Asks the descriptor rather than the path, so type and size belong to the file that is read.
    if (::fstat(fd, &info) != 0) return Refuse("cannot read " + path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Refuse(path + " is not a file");
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Refuse(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    DataFileResult result;
    // The length is fixed here, so a file that grows meanwhile is cut at this size and stays
    // within maxBytes.
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < result.bytes.size()) {
        ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        // A signal interrupted the read before any byte came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refuse("cannot read " + path + ": " + std::strerror(errno));
        if (n == 0) break;  // it shrank while we read: keep what is there
        got += static_cast<std::size_t>(n);
    }
    result.bytes.resize(got);
    return result;
}

}  // namespace

DataFileResult ReadDataFileAddress(std::string_view url, std::size_t maxBytes) {
    constexpr std::string_view kScheme = "file://";
    std::string lowerHead(url.substr(0, kScheme.size()));
    for (char& c : lowerHead) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lowerHead != kScheme) return Refuse("not a file address");
    std::string path(url.substr(kScheme.size()));
    if (path.empty() || path[0] != '/') return Refuse("a file address names no host: " + std::string(url));
    if (path.find('\0') != std::string::npos) return Refuse("a file address with a NUL byte");
    // "file:///" + an absolute path has two leading slashes, which not every
    // realpath folds into one (the browser's keeps them).
    std::size_t first = path.find_first_not_of('/');
    path.erase(0, (first == std::string::npos ? path.size() : first) - 1);

    std::string folder = Resolved(DataFolder::Path());
    if (folder.empty()) return Refuse("no data folder to read from");
    std::string target = Resolved(path);
    if (target.empty()) return Refuse("cannot read " + path + ": " + std::strerror(errno));
    if (!IsInside(target, folder)) return Refuse(path + " is outside the data folder");

    // The resolved path has no links left; O_NOFOLLOW keeps one from appearing.
    int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);  // a FIFO must not hang the frame
    if (fd < 0) return Refuse("cannot read " + path + ": " + std::strerror(errno));
    DataFileResult result = ReadOpened(fd, path, maxBytes);
    ::close(fd);
    return result;
}

}  // namespace kel::web
