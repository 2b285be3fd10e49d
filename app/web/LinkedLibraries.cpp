// The browser cannot open libraries: SDL_ttf and SDL_image are linked in,
// and the functions the engine binds by name are handed over here
// (engine/core/SharedLibrary.h). libcurl is not among them: requests there go
// through the page's fetch.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/SharedLibrary.h"

#define KEL_LINKED(name) kel::SharedLibrary::LinkedFunction{#name, reinterpret_cast<void*>(&name)}

void ProvideLinkedLibraries() {
    kel::SharedLibrary::ProvideLinked({
        KEL_LINKED(IMG_Init), KEL_LINKED(IMG_LoadTyped_RW), KEL_LINKED(IMG_SaveJPG_RW), KEL_LINKED(IMG_SavePNG_RW),
        KEL_LINKED(TTF_CloseFont), KEL_LINKED(TTF_FontAscent), KEL_LINKED(TTF_FontLineSkip),
        KEL_LINKED(TTF_GlyphIsProvided32), KEL_LINKED(TTF_Init), KEL_LINKED(TTF_OpenFontRW),
        KEL_LINKED(TTF_RenderUTF8_Blended), KEL_LINKED(TTF_SetFontSize), KEL_LINKED(TTF_SizeUTF8),
        KEL_LINKED(TTF_WasInit),
    });
}
