/*
 * Decides where the game keeps its data, turns names into paths below that folder, and reads and
 * writes whole files there. The folder is a process-wide string behind one mutex: Set fills it,
 * otherwise the first Path call picks a default and keeps it. Combine checks a name part by part
 * before joining it to Path, and Subfolder builds on Combine to make a real directory. The files
 * functions take finished paths: reads go through OpenPlainFile, which judges the descriptor it
 * opened, and writes share WriteAtomically. Failures come back as false, -1, nullopt or an empty
 * string.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/core/LogText.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kel {
namespace {

// Guards both strings below. It is not recursive, so code that runs inside Path, such as
// DefaultFolder and RunFolder, must not call Path or Set.
std::mutex g_folderMutex;
std::string g_folder;  // empty until Set or the first Path()
std::string g_runFolder;  // the private folder made for this run, if that is the folder

// Keeps a lone "/" as it is, since an empty string would mean that no folder is set: "/a//" gives
// "/a", "/" stays "/".
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A private folder of this run, for when there is no home to keep data in.
std::string RunFolder(const std::string& why) {
    // Runs under g_folderMutex, held by Path, which is why g_runFolder is written here without a
    // lock. When it returns "", g_folder stays empty and the next Path call tries again.
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "kelvorin-data-XXXXXX").string();
    // mkdtemp replaces the six X in place, so afterwards pattern holds the real name, and it makes
    // the folder with access for its owner only.
    if (!ec && ::mkdtemp(pattern.data())) {
        log::Info("files: " + why + " and no --data-dir: this run keeps its data in " + pattern +
                  ", removed at exit");
        g_runFolder = pattern;
        return pattern;
    }
    log::Error(ErrorItem::NoDataFolder, {why});
    return "";
}

#if defined(__linux__) && !defined(__ANDROID__)
// SDL's choice on the desktop (XDG_DATA_HOME, else HOME/.local/share), made
// here so an unset, empty or relative variable never lands the data at the top
// of the file system or in a folder other users can guess.
std::string DefaultFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over and HOME is tried next. The folder is only named here; Path
    // creates it.
    if (dataHome && dataHome[0] == '/') return WithoutTrailingSeparator(dataHome) + "/Kelvorin/kelvorin";
    const char* home = std::getenv("HOME");
    std::error_code ec;
    if (!home || !*home) return RunFolder(std::string("HOME is ") + (home ? "empty" : "not set"));
    if (home[0] != '/' || !fs::is_directory(home, ec))
        return RunFolder("HOME (" + OneLineForLog(home) + ") is not a folder");
    return WithoutTrailingSeparator(home) + "/.local/share/Kelvorin/kelvorin";
}
#else
std::string DefaultFolder() {
    if (char* pref = SDL_GetPrefPath("Kelvorin", "kelvorin")) {
        // SDL's path ends with a separator, which is cut so that Combine can add its own. The
        // string belongs to the caller and goes back through SDL_free once it is copied.
        std::string path = WithoutTrailingSeparator(pref);
        SDL_free(pref);
        return path;
    }
    return RunFolder("no data folder from SDL (" + std::string(SDL_GetError()) + ")");
}
#endif

// Control characters (C0, DEL, C1) and the marks that turn the direction of
// text would make a name that shows as another one in a file list or a log.
bool HasControlOrDirectionMark(std::string_view name) {
    static constexpr std::string_view kDirectionMarks[] = {
        "\u061C", "\u200E", "\u200F", "\u202A", "\u202B", "\u202C",
        "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069"};
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // In UTF-8 the C1 controls U+0080 to U+009F are C2 followed by 80 to 9F. So C2 85 is
        // refused, while C2 A0, the no-break space, passes.
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0) return true;
    }
    for (std::string_view mark : kDirectionMarks)
        if (name.find(mark) != std::string_view::npos) return true;
    return false;
}

// Judges one part between separators; '/' itself is left to the callers. The set of refused
// characters is given with its length, 2, because a plain C string would end at the NUL and lose
// it.
bool IsSafePart(std::string_view part) {
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos &&
           !HasControlOrDirectionMark(part);
}

// Call it right after the failing call, before another one can change errno.
std::string Errno() { return std::strerror(errno); }

// Gives "" for a plain file. The link case matters to NotAPlainFile, which uses lstat; a
// descriptor from OpenPlainFile has already been refused if the name was a link.
std::string WhyNotPlain(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "it is a link";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (info.st_nlink > 1) return "it has other hard links";
    return "";
}

// Returns false so that a caller can log and leave in one statement.
bool Fail(const std::string& path, const std::string& why) {
    log::Info("files: cannot write " + path + ": " + why);
    return false;
}

// write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the remaining
// 6. A signal only repeats the call, and a result of 0 counts as failure so the loop cannot spin.
// Size 0 writes nothing and succeeds, which leaves an empty file.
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

// The order is what makes the replacement atomic: write, fsync, close, then rename. Renaming
// before the fsync could leave the new name on incomplete contents after a power cut. The
// temporary sits in the target's own folder because rename cannot cross file systems. The new file
// also takes the temporary's mode, readable and writable by its owner only.
bool WriteAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    fs::path target(path);
    if (path.empty() || !target.has_filename()) return Fail(path, "not a file name");
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A short name of its own: a file name near the 255-byte limit must still get one.
    std::string temp = (dir / ".kelvorin-tmp-XXXXXX").string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(path, "no temporary file in " + dir.string() + ": " + Errno());

    std::string why;
    if (!WriteAll(fd, data, size)) why = "write: " + Errno();
    else if (::fsync(fd) != 0) why = "fsync: " + Errno();
    // The descriptor is closed even after an earlier error, but the first reason is the one kept
    // for the log.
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

bool DataFolder::Set(const std::string& path, std::string* why) {
    // Absolute once, so addresses made from it (file:///…) name the same place.
    std::error_code absoluteError;
    // An empty path stays empty, so the next Path call picks the default, while Set itself returns
    // false.
    std::string folder = WithoutTrailingSeparator(path.empty() ? path : fs::absolute(path, absoluteError).string());
    {
        std::lock_guard lock(g_folderMutex);
        g_folder = folder;
    }
    std::error_code made, ignored;
    fs::create_directories(folder, made);
    // The directory test decides, not the error from create_directories. That error only helps to
    // word the reason below.
    if (!folder.empty() && fs::is_directory(folder, ignored)) return true;
    std::string reason = made                        ? made.message()
                         : fs::exists(folder, ignored) ? std::string("it is a file, not a folder")
                                                       : std::string("it cannot be made");
    if (why)
        *why = reason;
    else
        log::Info("files: cannot make the data folder \"" + folder + "\": " + reason);
    return false;
}

std::string DataFolder::Path() {
    // The lock is held through the choice, so threads that make the first call together agree on
    // one folder and at most one run folder is made for them.
    std::lock_guard lock(g_folderMutex);
    if (g_folder.empty()) {
        g_folder = DefaultFolder();
        std::error_code ec;
        // A failure here is not reported; it shows when something in the folder is opened or
        // written.
        if (!g_folder.empty()) fs::create_directories(g_folder, ec);
    }
    return g_folder;
}

void DataFolder::Reset() {
    std::lock_guard lock(g_folderMutex);
    g_folder.clear();
    g_runFolder.clear();
}

std::string DataFolder::MadeForThisRun() {
    std::lock_guard lock(g_folderMutex);
    // The comparison matters when Set is called after a run folder was made: the two strings then
    // differ and the result is "".
    return g_folder == g_runFolder ? g_runFolder : "";
}

bool DataFolder::IsPlainFileName(std::string_view name) {
    return IsSafePart(name) && name.find('/') == std::string_view::npos;
}

std::string DataFolder::Combine(std::string_view name) {
    bool safe = !name.empty();
    // The bound is <= so that a trailing separator is caught. For "a/" the second round starts at
    // 2, equal to the size, finds an empty part and refuses the name; for "a/b" start becomes 4
    // and the loop ends.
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
    // Path takes the mutex itself, so no lock may be held here.
    std::string folder = Path();
    return folder.empty() ? "" : folder + "/" + std::string(name);
}

std::string DataFolder::Subfolder(std::string_view name) {
    if (!IsPlainFileName(name)) {
        log::Info("files: refusing the folder name \"" + OneLineForLog(name) + "\"");
        return "";
    }
    std::string folder = Combine(name);
    if (folder.empty()) return "";
    std::error_code made, ignored;
    // An existing folder is no error. The outcome is judged by symlink_status below, which looks
    // at the link itself, so a link to a folder is refused too.
    fs::create_directory(folder, made);
    fs::file_status status = fs::symlink_status(folder, ignored);
    if (fs::is_directory(status)) return folder;
    // What is wrong, and what the player can do about it.
    std::string why = fs::is_symlink(status) ? "it is a link, which is not followed; move it away and the game makes the folder"
                      : fs::exists(status)   ? "it is a file, not a folder; move it away and the game makes the folder"
                                             : "it cannot be made (" + made.message() + "); the data folder " + Path() +
                                                 " must take new folders for it";
    log::Info("files: no folder " + folder + ": " + why);
    return "";
}

namespace files {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::symlink_status(path, ec));
}

// Any lstat failure gives "", not only a missing file; OpenPlainFile then reports the real error
// when the file is opened.
std::string NotAPlainFile(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "";
    return WhyNotPlain(info);
}

int OpenPlainFile(const std::string& path, int flags, std::string& why) {
    if (path.empty()) {
        why = "no name";
        return -1;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and O_NOFOLLOW makes a
    // link in the last part fail with ELOOP. The mode 0644 counts only when flags holds O_CREAT.
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a link" : Errno();
        return -1;
    }
    // The check is made on the open descriptor, so it describes the very file that will be used,
    // even if the name is changed meanwhile.
    struct stat info {};
    why = ::fstat(fd, &info) != 0 ? Errno() : WhyNotPlain(info);
    if (!why.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes) {
    std::string why;
    int fd = OpenPlainFile(path, O_RDONLY, why);
    struct stat info {};
    // The size is checked before the buffer is made, so a huge file costs no memory. A file of
    // exactly maxBytes is still read.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && static_cast<unsigned long long>(info.st_size) > maxBytes)
        why = "larger than " + std::to_string(maxBytes) + " bytes";
    std::string text;
    if (fd >= 0 && why.empty()) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        // Reads up to the size seen at the start: bytes added later are left out, and a file that
        // shrank gives the shorter text without an error.
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = Errno();
            if (n <= 0) break;  // an error, or it shrank while we read
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    if (fd >= 0) ::close(fd);
    if (!why.empty()) {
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
