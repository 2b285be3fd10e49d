/*
 * Finds assets by name in one process-wide source: a pack, a folder, the app's package, or none
 * with the reason why. Use and UseInstalled install a source; otherwise the first request picks a
 * default. The source is held by a shared pointer to a const object, and callers work on their own
 * copy of that pointer outside the lock, so a source replaced meanwhile stays alive for them.
 * Assets are opened by OpenIn, which checks the name and, for a pack, returns a stream limited to
 * that file's bytes.
 */
#include "engine/platform/Assets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/AssetPack.h"
#include "engine/platform/AssetStream.h"

namespace kel {
namespace {

struct AssetSource {
    enum class Kind { None, Pack, Folder, Package } kind = Kind::None;
    std::string where;  // the pack's file or the folder
    PackIndex index;    // a pack's
    std::string problem;  // why there is none
};

// Guards the pointer g_source, not the object behind it, which is const once installed. A null
// pointer means nothing has been chosen yet.
std::mutex g_mutex;
std::shared_ptr<const AssetSource> g_source;

struct RwCloser {
    void operator()(SDL_RWops* rw) const {
        if (rw) SDL_RWclose(rw);
    }
};
using Rw = std::unique_ptr<SDL_RWops, RwCloser>;

// Failure is a source of its own kind rather than a null pointer, so the reason is still at hand
// when an asset is asked for later.
std::shared_ptr<const AssetSource> NoSource(std::string problem) {
    auto s = std::make_shared<AssetSource>();
    s->problem = std::move(problem);
    return s;
}

bool ReadExactly(SDL_RWops* rw, std::uint8_t* into, std::size_t bytes) {
    // An empty read succeeds without calling SDL, as an empty vector may have no data pointer to
    // pass.
    return bytes == 0 || SDL_RWread(rw, into, 1, bytes) == bytes;
}

// Reads only the index; the file is closed on return and opened anew for each asset.
std::shared_ptr<const AssetSource> OpenPack(const std::string& path) {
    Rw file(SDL_RWFromFile(path.c_str(), "rb"));
    if (!file) return NoSource("cannot open the pack " + path + ": " + SDL_GetError());
    Sint64 size = SDL_RWsize(file.get());
    if (size < 0) return NoSource("cannot tell the size of the pack " + path + ": " + SDL_GetError());
    std::vector<std::uint8_t> head;
    std::string why;
    // Each round reads just the bytes still lacking. The reads follow one another, so the file
    // position equals head.size() and no seek is needed. Leaving the loop does not mean the pack
    // is good: ParsePackIndex decides that.
    while (true) {
        std::size_t want = PackIndexSize(head);
        if (want == 0 || want <= head.size()) break;
        if (want > static_cast<std::uint64_t>(size)) {
            // The index claims more than the file holds: ParsePackIndex says what is cut short.
            std::size_t had = head.size();
            // Takes what the file has: with 5 bytes where 12 are wanted, the head becomes 5 bytes
            // and the parser says what is wrong.
            head.resize(static_cast<std::size_t>(size));
            if (head.size() > had && !ReadExactly(file.get(), head.data() + had, head.size() - had))
                return NoSource("cannot read the pack " + path + ": " + SDL_GetError());
            break;
        }
        std::size_t had = head.size();
        head.resize(want);
        if (!ReadExactly(file.get(), head.data() + had, want - had))
            return NoSource("cannot read the pack " + path + ": " + SDL_GetError());
    }
    std::optional<PackIndex> index = ParsePackIndex(head, static_cast<std::uint64_t>(size), why);
    if (!index) return NoSource("the pack " + path + " is damaged: " + why);
    auto s = std::make_shared<AssetSource>();
    s->kind = AssetSource::Kind::Pack;
    s->where = path;
    s->index = std::move(*index);
    return s;
}

std::shared_ptr<const AssetSource> Choose(const std::string& packOrFolder) {
    std::error_code ec;
    // With `ec` given, a path that cannot be examined does not throw; it counts as no folder and
    // goes to OpenPack, which reports why it fails.
    if (std::filesystem::is_directory(packOrFolder, ec)) {
        auto s = std::make_shared<AssetSource>();
        s->kind = AssetSource::Kind::Folder;
        s->where = packOrFolder;
        while (s->where.size() > 1 && s->where.back() == '/') s->where.pop_back();
        return s;
    }
    return OpenPack(packOrFolder);
}

std::shared_ptr<const AssetSource> DefaultSource() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KELVORIN_ASSETS"); env && *env) return Choose(env);
#ifdef KEL_DEV_ASSETS_DIR
    return Choose(KEL_DEV_ASSETS_DIR);
#else
    return NoSource("no asset source was chosen");
#endif
}

std::shared_ptr<const AssetSource> Current() {
    std::lock_guard lock(g_mutex);
    // Runs under the lock, so threads asking at once share one choice; DefaultSource must
    // therefore not call Current or Install, which take the same mutex. A failed choice is kept as
    // well, until another is installed or Reset is called.
    if (!g_source) g_source = DefaultSource();
    return g_source;
}

std::shared_ptr<const AssetSource> Install(std::shared_ptr<const AssetSource> source) {
    std::lock_guard lock(g_mutex);
    g_source = source;
    // Returns the argument, not g_source, so the caller judges the source it installed even if
    // another thread has replaced it.
    return source;
}

// A file inside the pack: reads, seeks and the size stay within its bytes.
struct Window {
    // Each open asset has its own handle on the pack, so streams do not move each other's
    // position.
    Rw pack;
    // `start` counts from the pack's beginning, `at` from `start`; `at` stays between 0 and
    // `size`.
    Sint64 start, size, at = 0;
};

Window& WindowOf(SDL_RWops* rw) { return *static_cast<Window*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL WindowSize(SDL_RWops* rw) { return WindowOf(rw).size; }

Sint64 SDLCALL WindowSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Window& w = WindowOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? w.at : w.size;
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END)
        return SDL_SetError("asset: unknown seek origin");
    // Comparing with the room left avoids a sum that could overflow. In a file of 100 bytes at
    // position 90, an offset of 10 reaches the end and is allowed, 11 is refused.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > w.size - base))
        return SDL_SetError("asset: seek outside the file");
    w.at = base + offset;
    return w.at;
}

size_t SDLCALL WindowRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
    Window& w = WindowOf(rw);
    if (size == 0 || count == 0) return 0;
    std::uint64_t left = static_cast<std::uint64_t>(w.size - w.at);
    // Only whole objects that fit are read, since the next bytes belong to another file: with 10
    // bytes left and objects of 4, at most 2.
    count = std::min<std::uint64_t>(count, left / size);
    if (count == 0) return 0;
    // Sets the pack's position from `at` before each read, so WindowSeek can change `at` alone.
    if (SDL_RWseek(w.pack.get(), w.start + w.at, RW_SEEK_SET) < 0) return 0;
    size_t got = SDL_RWread(w.pack.get(), into, size, count);
    w.at += static_cast<Sint64>(got * size);
    return got;
}

size_t SDLCALL WindowWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("asset: assets are read-only");
    return 0;
}

int SDLCALL WindowClose(SDL_RWops* rw) {
    // Deleting the Window also closes its handle on the pack; `rw` itself came from SDL_AllocRW
    // and is freed separately.
    delete static_cast<Window*>(rw->hidden.unknown.data1);
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* OpenIn(const AssetSource& source, std::string_view name) {
    // Comes before the switch so that it covers every kind: a name with a ".." part never gets
    // joined to the folder's path.
    if (!IsAssetName(name)) {
        SDL_SetError("'%.*s' is no asset name", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    std::string n(name);
    switch (source.kind) {
    case AssetSource::Kind::None:
        SDL_SetError("%s", source.problem.c_str());
        return nullptr;
    case AssetSource::Kind::Folder:
        return SDL_RWFromFile((source.where + "/" + n).c_str(), "rb");
    case AssetSource::Kind::Package:
        // On Android, SDL looks for a relative path among the app's packaged assets.
        return SDL_RWFromFile(n.c_str(), "rb");
    case AssetSource::Kind::Pack: {
        auto it = source.index.find(name);
        if (it == source.index.end()) {
            SDL_SetError("the pack has no %s", n.c_str());
            return nullptr;
        }
        Rw pack(SDL_RWFromFile(source.where.c_str(), "rb"));
        if (!pack) return nullptr;
        SDL_RWops* rw = SDL_AllocRW();
        // Returning here closes `pack` through its unique_ptr.
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = WindowSize;
        rw->seek = WindowSeek;
        rw->read = WindowRead;
        rw->write = WindowWrite;
        rw->close = WindowClose;
        // From here WindowClose owns the Window. Both casts fit, because ParsePackIndex kept
        // offset and size within a file length that was itself a Sint64.
        rw->hidden.unknown.data1 = new Window{std::move(pack), static_cast<Sint64>(it->second.offset),
                                              static_cast<Sint64>(it->second.size)};
        return rw;
    }
    }
    return nullptr;
}

std::string Describe(const AssetSource& s) {
    switch (s.kind) {
    case AssetSource::Kind::Pack: return "the pack " + s.where + " (" + std::to_string(s.index.size()) + " files)";
    case AssetSource::Kind::Folder: return "the folder " + s.where;
    case AssetSource::Kind::Package: return "the app's package";
    case AssetSource::Kind::None: break;
    }
    return "nothing (" + s.problem + ")";
}

}  // namespace

// The temporary pointer keeps the source alive during the call; the returned stream does not refer
// to it afterwards.
SDL_RWops* OpenAsset(std::string_view name) { return OpenIn(*Current(), name); }

bool Assets::Use(const std::string& packOrFolder, std::string* why) {
    // Installed even when it failed, so a bad path replaces a source that worked before.
    std::shared_ptr<const AssetSource> s = Install(Choose(packOrFolder));
    if (s->kind != AssetSource::Kind::None) return true;
    if (why)
        *why = s->problem;
    else
        log::Error(ErrorItem::AssetsUnusable, {s->problem});
    return false;
}

bool Assets::UseInstalled() {
    std::shared_ptr<const AssetSource> s;
    // The variable goes first here too, but without it the choice is the installed files, not the
    // development folder.
    if (const char* env = std::getenv("KELVORIN_ASSETS"); env && *env) {
        s = Install(Choose(env));
    } else {
#ifdef __ANDROID__
        auto package = std::make_shared<AssetSource>();
        package->kind = AssetSource::Kind::Package;
        s = Install(package);
#else
        char* base = SDL_GetBasePath();
        if (!base) {
            s = Install(NoSource(std::string("SDL knows no folder of the program's files: ") + SDL_GetError()));
        } else {
            // SDL's base path ends with a separator, so the name is simply appended. The string is
            // SDL's to free, once copied.
            std::string pack = std::string(base) + kAssetPackName;
            SDL_free(base);
            std::error_code ec;
            s = Install(std::filesystem::exists(pack, ec) ? OpenPack(pack)
                                                          : NoSource("no " + pack));
        }
#endif
    }
    if (s->kind == AssetSource::Kind::None) {
        log::Error(ErrorItem::NoAssets, {s->problem});
        return false;
    }
    log::Info("assets: from " + Describe(*s));
    return true;
}

std::optional<std::vector<std::uint8_t>> Assets::Read(std::string_view name, std::size_t maxBytes) {
    Rw rw(OpenAsset(name));
    if (!rw) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    Sint64 size = SDL_RWsize(rw.get());
    if (size >= 0) {
        // Tested before the resize, so an oversized asset costs no memory; exactly maxBytes is
        // still accepted.
        if (static_cast<std::uint64_t>(size) > maxBytes) return std::nullopt;
        bytes.resize(static_cast<std::size_t>(size));
        if (!ReadExactly(rw.get(), bytes.data(), bytes.size())) return std::nullopt;
        return bytes;
    }
    std::uint8_t chunk[16384];  // a source that cannot tell its size
    while (std::size_t got = SDL_RWread(rw.get(), chunk, 1, sizeof chunk)) {
        // With no size known ahead, the limit is tested before each chunk is added, so `bytes`
        // never exceeds it.
        if (bytes.size() + got > maxBytes) return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

bool Assets::Has(std::string_view name) {
    std::shared_ptr<const AssetSource> s = Current();
    // A pack answers from its index without touching the file; the other kinds are tested by
    // opening the asset and closing it again.
    if (s->kind == AssetSource::Kind::Pack) return IsAssetName(name) && s->index.contains(name);
    Rw rw(OpenIn(*s, name));
    return rw != nullptr;
}

std::string Assets::Source() { return Describe(*Current()); }

// With the pointer null, the next request picks the default source again.
void Assets::Reset() { Install(nullptr); }

}  // namespace kel
