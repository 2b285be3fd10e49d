// kelvorin: parses the flags, sets up the platform services and runs the game
// headless or in a window.
#include <SDL_main.h>  // on Android SDL's activity calls this main as SDL_main; a no-op here

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/Options.h"
#include "app/Services.h"
#include "engine/app/DisplayProbe.h"
#include "engine/app/GlApi.h"

int main(int argc, char** argv) {
    ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    kel::GlApiChoice gl = kel::GlApiFromEnvironment();
    if (!gl.error.empty()) {
        std::fprintf(stderr, "%s\n", gl.error.c_str());
        return 2;
    }
    if (gl.api == kel::GlApi::Es) parsed.options.gles = true;
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    // Before the services: a run that cannot open its window creates nothing.
    if (!options.headless)
        if (std::string why = kel::NoDisplayReason(); !why.empty()) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 1;
        }
    RunServices services(options);
    if (!services.Ok()) {
        std::fprintf(stderr, "%s\n", services.Error().c_str());
        return 2;
    }
    return RunGame(options, services.Recorder(), services.Replayer());
}
