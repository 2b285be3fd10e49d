#pragma once
// The one reader of the files the game ships: fonts, sounds, pictures, icons.
// They are asked for by asset name ("fonts/DejaVuSans.ttf", "sounds/bounce.wav",
// see IsAssetName), never by path, and read through SDL_RWops from one source:
//   a pack (engine/platform/AssetPack.h): the desktop's kelvorin.pak, which the
//     build makes beside the executable, and the browser's;
//   the app's package: on Android SDL_RWFromFile reads the APK's assets/ by name;
//   a folder: a development build's assets (tests, tools, KELVORIN_ASSETS=build/assets).
//
// Order of use: the app calls UseInstalled() once at start, before anything is
// read; tests and tools may call Use(packOrFolder) instead. Without either,
// the first read takes $KELVORIN_ASSETS, else the build's own assets folder
// when this build knows one (KEL_DEV_ASSETS_DIR). Read, Has and OpenAsset
// (engine/platform/AssetStream.h) may be called from any thread; a read that
// started before Use/Reset ends on the source it started on.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

inline constexpr const char* kAssetPackName = "kelvorin.pak";

class Assets {
public:
    // Reads from this pack file or folder from now on. False, with why in *why
    // (or the log), when it is neither or the pack is damaged; every read then fails.
    static bool Use(const std::string& packOrFolder, std::string* why = nullptr);
    // The installed game's assets: $KELVORIN_ASSETS when set; on Android the
    // app's package; elsewhere kelvorin.pak in the folder SDL_GetBasePath
    // names (the program's own; "/" in a browser). One log line says which
    // source it took, or that there is none and the game plays without them.
    static bool UseInstalled();

    // The whole file; nullopt when the source has no such asset, it cannot be
    // read or it is larger than maxBytes.
    static std::optional<std::vector<std::uint8_t>> Read(std::string_view name, std::size_t maxBytes = 64u << 20);
    static bool Has(std::string_view name);
    // What reads come from, for the log: "the pack /x/kelvorin.pak (23 files)".
    static std::string Source();
    // Forgets the source: the next read chooses again, as if Use was never called.
    static void Reset();
};

}  // namespace kel
