// What the push picture costs the frame that handles it: decoding a downloaded
// picture, encoding it for the cache, and the per-frame poll of the transfers
// (idle, and with one loopback download running).
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/picture/PictureCodec.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebTransfers.h"
#include "shared/LoopbackServer.h"
#include "shared/World.h"

namespace {

struct Bench : gametest::World {};

std::vector<std::uint8_t> JpegOfSide(int side) {
    kel::Texture picture("bench", side, side, {0.3f, 0.6f, 0.9f, 1});
    for (int y = 0; y < side; y += 7)
        for (int x = 0; x < side; x += 5) picture.SetPixel(x, y, {1, 0, 0, 1});  // some detail to encode
    std::string why;
    return kel::EncodeJpeg(picture, 90, why);
}

void BM_DecodeJpeg(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = JpegOfSide(static_cast<int>(state.range(0)));
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(kel::DecodePicture(std::span(bytes), "bench", why));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeJpeg)->Arg(512)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    kel::Texture picture("bench", side, side, {0.3f, 0.6f, 0.9f, 1});
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(kel::EncodeJpeg(picture, 90, why));
}
BENCHMARK(BM_EncodeJpeg)->Arg(512)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

// The frame-end hook with nothing to do: what every frame pays once a request was made.
void BM_IdlePoll(benchmark::State& state) {
    Bench world;
    kel::WebTransfers* transfers = kel::WebTransfers::OfCurrentEngine();
    for (auto _ : state) transfers->FrameEnd();
}
BENCHMARK(BM_IdlePoll);

// The same hook while a loopback answer is held back: one transfer waiting.
void BM_PollWithATransferWaiting(benchmark::State& state) {
    pushtest::LoopbackServer server;
    server.Set("/held", pushtest::Held("late"));
    Bench world;
    auto request = kel::WebRequest::GetText(server.Url("/held"));
    kel::WebTransfers* transfers = world.engine->GetSystem<kel::WebTransfers>();
    for (auto _ : state) transfers->FrameEnd();
    server.Release();
}
BENCHMARK(BM_PollWithATransferWaiting);

}  // namespace

