#pragma once
// The app's persistent data folder (preferences, caches, analytics) and
// whole-file access to it.
//
// The folder is the one given to Set (the --data-dir flag), made absolute; if
// Set was never called, the first Path() asks SDL_GetPrefPath("Kelvorin",
// "kelvorin"). On the desktop that lives under XDG_DATA_HOME or HOME; with no
// usable one of them (unset, empty, relative, not a folder) a private folder of
// this run is made with mkdtemp instead, one line says so, and the app removes
// it at exit (MadeForThisRun).
//
// The game's own files sit at the top of the folder; everything an outside
// server names lives in a folder of its own below it (Subfolder), so no name it
// picks can reach the game's files. Only plain files are read or written there:
// a link, a FIFO, a device or a file with another hard link is refused, and
// every read is capped in size.
//
// Writes are atomic: the bytes go to a temporary file in the target's folder,
// are flushed to disk (fsync), then renamed over the target. A reader sees the
// old file or the new one, never half of one; no temporary is left behind.
// Every failure writes one line to the log and returns false / nullopt.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kel {

class DataFolder {
public:
    // Uses path as the data folder, creating it (and its parents) if needed.
    // Returns false when it cannot be made, saying why in *why (or, without
    // one, in the log); the folder is set anyway.
    static bool Set(const std::string& path, std::string* why = nullptr);
    // The data folder, without a trailing separator.
    static std::string Path();
    // Path() + "/" + name. name is relative: '/'-separated parts, none empty,
    // "." or "..", no backslash, control character (NUL, tab, escape, C1) or
    // mark that turns the direction of text (it would show as another name). Any other name logs a line and gives ""
    // (which every files:: call rejects), so outside text cannot leave the folder.
    static std::string Combine(std::string_view name);
    // True for a single file name that Combine keeps inside the folder itself
    // (no separator at all).
    static bool IsPlainFileName(std::string_view name);
    // Path() + "/" + name as a real folder (made if missing); "" with a log line
    // when name is not a plain file name, the place holds a link or a file, or
    // the folder cannot be made (the line says which, and what to do).
    static std::string Subfolder(std::string_view name);
    // Forgets Set: the next Path() uses the default again.
    static void Reset();
    // The folder in use when it is the private one made for this run (no usable
    // home), which the app removes at exit; "" otherwise.
    static std::string MadeForThisRun();
};

namespace files {

// Reads of a file the game keeps are refused above this size.
constexpr std::size_t kReadCap = 4u << 20;

bool Exists(const std::string& path);  // anything by that name, a link included
// "" when path is a plain file of its own (or nothing is there yet); otherwise
// why the game will not open it (a link, not a regular file, other hard links).
std::string NotAPlainFile(const std::string& path);
// Opens a plain file (see above) with these open(2) flags, never following a
// link nor blocking on a FIFO; -1 with why when it is refused or fails.
int OpenPlainFile(const std::string& path, int flags, std::string& why);
// The whole file, or nullopt (with a log line) when it cannot be read, is not a
// plain file or holds more than maxBytes.
std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes = kReadCap);
// Replace path with these contents atomically (see above).
bool WriteText(const std::string& path, std::string_view text);
bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace files
}  // namespace kel
