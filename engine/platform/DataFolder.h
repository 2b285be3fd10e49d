#pragma once
// The app's persistent data folder (preferences, caches, analytics) and
// whole-file access to it.
//
// The folder is the one given to Set (the --data-dir flag); if Set was never
// called, the first Path() asks SDL_GetPrefPath("Kelvorin", "kelvorin").
//
// Writes are atomic: the bytes go to a temporary file in the target's folder,
// are flushed to disk (fsync), then renamed over the target. A reader sees the
// old file or the new one, never half of one; no temporary is left behind.
// Every failure writes one line to the log and returns false / nullopt.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kel {

class DataFolder {
public:
    // Uses path as the data folder, creating it (and its parents) if needed.
    // Returns false, logging why, when it cannot be made; the folder is set anyway.
    static bool Set(const std::string& path);
    // The data folder, without a trailing separator.
    static std::string Path();
    // Path() + "/" + name. name is relative: '/'-separated parts, none empty,
    // "." or "..", no backslash or NUL. Any other name logs a line and gives ""
    // (which every files:: call rejects), so outside text cannot leave the folder.
    static std::string Combine(std::string_view name);
    // True for a single file name that Combine keeps inside the folder itself
    // (no separator at all).
    static bool IsPlainFileName(std::string_view name);
    // Forgets Set: the next Path() uses the default again.
    static void Reset();
};

namespace files {

bool Exists(const std::string& path);
// The whole file, or nullopt (with a log line) when it cannot be read.
std::optional<std::string> ReadText(const std::string& path);
// Replace path with these contents atomically (see above).
bool WriteText(const std::string& path, std::string_view text);
bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace files
}  // namespace kel
