// Makes the asset pack the game reads (engine/platform/AssetPack.h):
//   kel_make_pack --out kelvorin.pak --root build/assets fonts/DejaVuSans.ttf sounds/bounce.wav ...
// Each name is read from --root and kept under that name. A missing file
// stops the build: a pack without it would play without it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/AssetPack.h"

int main(int argc, char** argv) {
    std::string out, root;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--out" || a == "--root") && i + 1 < argc)
            (a == "--out" ? out : root) = argv[++i];
        else
            names.push_back(a);
    }
    if (out.empty() || root.empty() || names.empty()) {
        std::fprintf(stderr, "usage: kel_make_pack --out FILE --root DIR NAME...\n");
        return 2;
    }
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const std::string& name : names) {
        if (!kel::IsAssetName(name)) {
            std::fprintf(stderr, "kel_make_pack: '%s' is no asset name\n", name.c_str());
            return 1;
        }
        std::ifstream in(std::filesystem::path(root) / name, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "kel_make_pack: cannot read %s/%s\n", root.c_str(), name.c_str());
            return 1;
        }
        files[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::uint8_t> pack = kel::MakePack(files);
    // Written aside and renamed, so a stopped build leaves no half pack for the game.
    std::string temporary = out + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "kel_make_pack: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, out, ec);
    if (ec) {
        std::fprintf(stderr, "kel_make_pack: cannot put the pack at %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
