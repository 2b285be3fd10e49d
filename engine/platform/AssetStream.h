#pragma once
// An asset as an SDL_RWops, for a reader that takes its bytes as it needs
// them (SDL_ttf, FreeType): a file inside the pack is a window on the pack,
// so a font of megabytes is never read whole. Engine code that already
// speaks SDL includes this; everything else reads through Assets::Read.
#include <string_view>

struct SDL_RWops;

namespace kel {

// The asset `name` from Assets' source, opened for reading (the caller closes
// it); nullptr, with SDL_GetError saying why, when there is none.
SDL_RWops* OpenAsset(std::string_view name);

}  // namespace kel
