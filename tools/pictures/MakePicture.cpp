// kel_make_picture: renders a localized picture of text lines to PNG.
//
//   kel_make_picture --out FILE.png --size WxH --font LATIN.ttf --font CJK.ttf
//                    --line TEXT [--px N] [--fill RRGGBB[AA]] [--outline RRGGBB[AA]]
//                    [--outline-width N] [--at Y] [--line ...]
//
// The options after a --line shape that line; --at is its centre as a
// fraction of the height. The build runs it; nothing it makes is committed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pictures/TextPicture.h"

namespace {

bool ParseColour(const std::string& hex, kel::Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    if (*end != '\0') return false;
    if (hex.size() == 6) v = v << 8 | 0xFF;
    auto channel = [v](int shift) { return static_cast<float>(v >> shift & 0xFF) / 255.0f; };
    out = {channel(24), channel(16), channel(8), channel(0)};
    return true;
}

struct Job {
    std::string out;
    int width = 0, height = 0;
    std::vector<std::string> fonts;
    std::vector<pictures::TextLine> lines;
};

// An empty message when the arguments make a job.
std::string Parse(int argc, char** argv, Job& job) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return flag + " needs a value";
        std::string value = argv[++i];
        pictures::TextLine* line = job.lines.empty() ? nullptr : &job.lines.back();
        if (flag == "--out") {
            job.out = value;
        } else if (flag == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &job.width, &job.height) != 2 || job.width <= 0 || job.height <= 0)
                return "bad --size " + value;
        } else if (flag == "--font") {
            job.fonts.push_back(value);
        } else if (flag == "--line") {
            job.lines.emplace_back();
            job.lines.back().text = value;
        } else if (!line) {
            return flag + " before any --line";
        } else if (flag == "--px") {
            line->size = std::atoi(value.c_str());
        } else if (flag == "--fill") {
            if (!ParseColour(value, line->fill)) return "bad colour " + value;
        } else if (flag == "--outline") {
            if (!ParseColour(value, line->outline)) return "bad colour " + value;
        } else if (flag == "--outline-width") {
            line->outlineWidth = std::atoi(value.c_str());
        } else if (flag == "--at") {
            line->centreY = std::strtof(value.c_str(), nullptr);
        } else {
            return "unknown option " + flag;
        }
    }
    if (job.out.empty() || job.width == 0 || job.fonts.empty() || job.lines.empty())
        return "needs --out, --size, --font and --line";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Job job;
    if (std::string error = Parse(argc, argv, job); !error.empty()) {
        std::fprintf(stderr, "kel_make_picture: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(job.out).parent_path(), ec);
    kel::Texture picture = pictures::RenderLines(job.width, job.height, job.lines, job.fonts);
    if (!pictures::SavePng(picture, job.out)) {
        std::fprintf(stderr, "kel_make_picture: cannot write %s\n", job.out.c_str());
        return 1;
    }
    return 0;
}
