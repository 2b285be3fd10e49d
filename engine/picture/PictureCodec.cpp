/*
 * Turns PNG and JPEG bytes into RGBA textures and textures back into such bytes, with SDL_image
 * bound at run time. Decoding checks the size in the header, lets the codec decode, converts the
 * result to RGBA32 and copies it row by row. Both encoders share one template, which wraps the
 * texture's pixels in a surface and gives the codec a stream that grows a byte vector. Each of
 * these paths first asks for the same table of function pointers, filled once, and reports failure
 * as an empty result plus an error text.
 */
#include "engine/picture/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/SharedLibrary.h"

namespace kel {
namespace {

// SDL_image is opened on the first picture made or read, so a run that never
// needs one (kelvorin --help) never loads it and the codecs behind it.
struct ImageApi {
    // decltype takes each type from SDL_image's header without calling the function, so the
    // program need not link against the library.
    decltype(&IMG_Init) Init = nullptr;
    decltype(&IMG_LoadTyped_RW) LoadTyped_RW = nullptr;
    decltype(&IMG_SaveJPG_RW) SaveJPG_RW = nullptr;
    decltype(&IMG_SavePNG_RW) SavePNG_RW = nullptr;
};

SharedLibrary& ImageLibrary() {
    static SharedLibrary library({"libSDL2_image-2.0.so.0", "libSDL2_image.so"});
    return library;
}

// The codecs, started once (from whichever thread asks first); nullptr with
// `error` set when SDL_image cannot be opened.
const ImageApi* ImageCodecs(std::string& error) {
    // A static local is initialised by one thread while others wait, so the lambda runs once. Its
    // result stays, failure included: later calls get nullptr again without another try, each with
    // `error` set.
    static const ImageApi* api = [] {
        static ImageApi a;
        SharedLibrary& l = ImageLibrary();
        bool ok = l.Bind(a.Init, "IMG_Init") && l.Bind(a.LoadTyped_RW, "IMG_LoadTyped_RW") &&
                  l.Bind(a.SaveJPG_RW, "IMG_SaveJPG_RW") && l.Bind(a.SavePNG_RW, "IMG_SavePNG_RW");
        // The && chain stops at the first name that does not bind, leaving later pointers null, so
        // the table is handed out only when all four are bound.
        if (!ok) return static_cast<const ImageApi*>(nullptr);
        a.Init(IMG_INIT_JPG | IMG_INIT_PNG);
        return static_cast<const ImageApi*>(&a);
    }();
    if (!api) error = "no picture codecs: " + ImageLibrary().Error();
    return api;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::shared_ptr<Texture> Fail(std::string& error, std::string why) {
    error = std::move(why);
    return nullptr;
}

// Rows of an RGBA32 surface, copied top row first.
std::shared_ptr<Texture> ToTexture(SDL_Surface* rgba, std::string name) {
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = rgba->w;
    texture->height = rgba->h;
    // Texture rows are packed at 4 bytes a pixel (3 pixels make 12 bytes), while a surface's rows
    // may be padded. So the copy steps by pitch in the source and by `row` in the target.
    std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    texture->pixels.resize(row * static_cast<std::size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->pixels.data() + row * y, static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y,
                    row);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    texture->MarkChanged();
    return texture;
}

// An SDL stream that appends to (and may seek inside) a byte vector.
struct VectorStream {
    // Borrowed: the vector must outlive the stream. `at` is where the next write goes and may lie
    // past the vector's end after a seek.
    std::vector<std::uint8_t>* out;
    std::size_t at = 0;
};

Sint64 StreamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<VectorStream*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->at) : StreamSize(rw);
    // SDL_SetError returns -1, the failure value a seek must give. Seeking past the end is allowed
    // and grows nothing until a write follows.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s->at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(s->at);
}

// The stream is for writing only, so a read reports no objects.
size_t StreamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    std::size_t bytes = size * count;
    // Grows only when the write runs past the end: with 100 bytes there and `at` at 40, writing 8
    // replaces bytes 40 to 47 and the length stays 100. A gap left by a seek is filled with zeros.
    if (s->out->size() < s->at + bytes) s->out->resize(s->at + bytes);
    std::memcpy(s->out->data() + s->at, data, bytes);
    s->at += bytes;
    return count;
}

int StreamClose(SDL_RWops* rw) {
    // Frees only SDL's handle; the bytes stay in the caller's vector.
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* OpenVectorStream(VectorStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only the address is kept, so the VectorStream must live until the handle is closed.
    rw->hidden.unknown.data1 = &stream;
    return rw;
}

}  // namespace

std::shared_ptr<Texture> DecodePicture(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
    std::optional<PictureHeader> header = PeekPicture(bytes);
    if (!header) return Fail(error, "not a PNG or JPEG picture");
    // The limit itself is allowed: 4096 passes, 4097 is refused.
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide)
        return Fail(error, "the picture is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                               ", larger than " + std::to_string(kMaxPictureSide) + " on a side");

    const ImageApi* codecs = ImageCodecs(error);
    if (!codecs) return nullptr;
    // SDL reads straight from the caller's bytes, without a copy, so they must stay in place until
    // the load is over.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail(error, std::string("cannot read the picture: ") + SDL_GetError());
    // Decoded as the format its header names, by that format's decoder only.
    Surface decoded(codecs->LoadTyped_RW(rw, 1, header->format == PictureFormat::Png ? "PNG" : "JPG"));
    // The 1 given to the loader makes it close `rw` on success and failure alike, so it must not
    // be closed here.
    if (!decoded) return Fail(error, std::string("cannot decode the picture: ") + IMG_GetError());
    // The size limit was tested on the header's numbers, so it covers the decoded surface only if
    // both agree.
    if (decoded->w != header->width || decoded->h != header->height)
        return Fail(error, "the picture decoded to another size than its header said");
    // The decoder may return palette or 24-bit pixels; ToTexture needs four bytes each, in R, G,
    // B, A order.
    Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Fail(error, std::string("cannot convert the picture: ") + SDL_GetError());
    return ToTexture(rgba.get(), std::move(name));
}

namespace {

// The picture's bytes in one format; `save` writes the surface to the stream
// (and closes it), returning 0 on success.
template <class Save>
std::vector<std::uint8_t> Encode(const Texture& picture, const char* format, std::string& error, Save save) {
    std::vector<std::uint8_t> out;
    // The surface below trusts these sizes and would read past a shorter vector: 2 x 3 pixels need
    // exactly 24 bytes. The cast comes first so that the product is not computed in int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        error = "the picture has no pixels to encode";
        return out;
    }
    const ImageApi* codecs = ImageCodecs(error);
    if (!codecs) return out;
    // SDL only reads the pixels here; the surface borrows them.
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels.data()), picture.width,
                                                       picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return out;
    }
    VectorStream stream{&out};
    SDL_RWops* rw = OpenVectorStream(stream);
    // A save that reports success but wrote nothing counts as failure too, and bytes from a
    // half-finished save are cleared, so a non-empty result means success.
    if (!rw || save(*codecs, surface.get(), rw) != 0 || out.empty()) {
        // Appended piece by piece: GCC 12 misreads `std::string(...) + const char*` here (-Warray-bounds).
        error.assign("cannot encode the picture as ").append(format).append(": ").append(IMG_GetError());
        out.clear();
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Texture& picture, int quality, std::string& error) {
    return Encode(picture, "JPEG", error, [quality](const ImageApi& codecs, SDL_Surface* surface, SDL_RWops* rw) {
        // Out-of-range quality is pulled in, 0 to 1 and 150 to 100. The 1 before it has the
        // encoder close the stream.
        return codecs.SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100));
    });
}

bool OpenPictureCodecs() {
    std::string error;
    // The error text is dropped here; a later decode or encode sets it again.
    return ImageCodecs(error) != nullptr;
}

std::vector<std::uint8_t> EncodePng(const Texture& picture, std::string& error) {
    return Encode(picture, "PNG", error, [](const ImageApi& codecs, SDL_Surface* surface, SDL_RWops* rw) {
        return codecs.SavePNG_RW(surface, rw, 1);
    });
}

}  // namespace kel
