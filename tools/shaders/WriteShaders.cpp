// Writes every renderer shader as the GL driver gets it, so the build can
// validate them offline: OUT/es/<program>.vert|frag (GLSL ES 3.00, what a
// phone compiles) and OUT/desktop/... (GLSL 3.30 core).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/gl/GlShaders.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kel_write_shaders OUT_DIR\n");
        return 2;
    }
    using namespace kel::gl;
    for (bool es : {true, false}) {
        std::filesystem::path folder = std::filesystem::path(argv[1]) / (es ? "es" : "desktop");
        std::filesystem::create_directories(folder);
        for (ShaderProgram program : kShaderPrograms)
            for (ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
                std::filesystem::path file =
                    folder / (std::string(ShaderProgramName(program)) + (stage == ShaderStage::Vertex ? ".vert" : ".frag"));
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out << ShaderSource(program, stage, es);
                if (!out.flush()) {
                    std::fprintf(stderr, "kel_write_shaders: cannot write %s\n", file.c_str());
                    return 1;
                }
            }
    }
    return 0;
}
