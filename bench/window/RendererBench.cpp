// What the GL renderer costs per frame in a real window (Xvfb in CI): many
// small meshes, many labels. Wall time per frame, so the GL driver's own
// threads count too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/app/WindowedRunner.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "shared/DrawScene.h"
#include "shared/TestWindow.h"

namespace kel::testing {
namespace {

// Unthrottled on desktop GL, keeping no frame (a copy each frame would count).
struct Window : gametest::WindowWorld {
    Window() : WindowWorld(Settings()) {}
    static WindowSettings Settings() {
        WindowSettings settings;
        settings.unthrottled = true;
        return settings;
    }
};

void BM_SmallMeshes(benchmark::State& state) {
    Window w;
    if (!w.window->Ok()) return state.SkipWithError(w.window->Error().c_str());
    MakeCamera("Cam", {0.2f, 0.4f, 0.6f, 1});
    auto material = MakeMaterial("m", {0.3f, 0.8f, 0.4f, 1});
    MeshRef quad = QuadMesh(0.2f);
    for (int i = 0; i < state.range(0); ++i)
        MakeQuad("Piece" + std::to_string(i), material, {(i % 20) * 0.25f - 2.5f, (i / 20) * 0.25f - 4, 0}, 0.2f, 0, quad);
    w.window->Step();
    for (auto _ : state) w.window->Step();
    state.counters["draws"] = w.window->Renderer().LastFrame().meshDraws;
}
BENCHMARK(BM_SmallMeshes)->Arg(0)->Arg(40)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);

// A tall column of pieces, a screen's worth of them in view and the rest
// below it, as a tower's rings are: what the ones out of view still cost.
void BM_MeshesOutOfView(benchmark::State& state) {
    Window w;
    if (!w.window->Ok()) return state.SkipWithError(w.window->Error().c_str());
    MakeCamera("Cam", {0.2f, 0.4f, 0.6f, 1});
    auto material = MakeMaterial("m", {0.3f, 0.8f, 0.4f, 1});
    MeshRef quad = QuadMesh(0.2f);
    for (int i = 0; i < 240 * (1 + state.range(0)); ++i)
        MakeQuad("Piece" + std::to_string(i), material, {(i % 12) * 0.4f - 2.2f, 4.5f - (i / 12) * 0.5f, 0}, 0.2f, 0, quad);
    w.window->Step();
    for (auto _ : state) w.window->Step();
    state.counters["meshes_drawn"] = w.window->Renderer().LastFrame().meshInstances;
}
BENCHMARK(BM_MeshesOutOfView)->Arg(0)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Labels(benchmark::State& state) {
    Window w;
    if (!w.window->Ok()) return state.SkipWithError(w.window->Error().c_str());
    MakeCamera("Cam", {0, 0, 0, 1});
    Canvas* canvas = MakeCanvas("Canvas");
    for (int i = 0; i < state.range(0); ++i)
        MakeText(*canvas, "Label" + std::to_string(i), {0, 600 - i * 40.0f}, {300, 40}, "Label " + std::to_string(i), 24,
                 {1, 1, 1, 1});
    w.window->Step();
    for (auto _ : state) w.window->Step();
    state.counters["quad_draws"] = w.window->Renderer().LastFrame().quadDrawCalls;
}
// Full-screen layers, back to front: the fill rate.
void BM_ScreenLayers(benchmark::State& state) {
    Window w;
    if (!w.window->Ok()) return state.SkipWithError(w.window->Error().c_str());
    MakeCamera("Cam", {0.2f, 0.4f, 0.6f, 1});
    auto material = MakeMaterial("m", {0.3f, 0.8f, 0.4f, 1});
    for (int i = 0; i < state.range(0); ++i) MakeQuad("Layer" + std::to_string(i), material, {0, 0, 5.0f - i * 0.1f}, 12);
    w.window->Step();
    for (auto _ : state) w.window->Step();
}
BENCHMARK(BM_ScreenLayers)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// Full-screen translucent UI panels (a dimmed background under a dialog).
void BM_UiPanels(benchmark::State& state) {
    Window w;
    if (!w.window->Ok()) return state.SkipWithError(w.window->Error().c_str());
    MakeCamera("Cam", {0.2f, 0.4f, 0.6f, 1});
    Canvas* canvas = MakeCanvas("Canvas");
    for (int i = 0; i < state.range(0); ++i)
        MakeImage(*canvas, "Dim" + std::to_string(i), {0, 0}, {720, 1280}, {0, 0, 0, 0.3f});
    w.window->Step();
    for (auto _ : state) w.window->Step();
}
BENCHMARK(BM_UiPanels)->Arg(0)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// The background's gradient over the whole view (arg 1) or one flat colour
// (arg 0), behind a column of meshes as wide as the tower.
void BM_BackgroundShade(benchmark::State& state) {
    Window w;
    if (!w.window->Ok()) return state.SkipWithError(w.window->Error().c_str());
    Camera* camera = MakeCamera("Cam", {0.66f, 0.9f, 0.8f, 1});
    if (state.range(0)) camera->backgroundShade = {0.8f, 0.8f, 0.8f, 1};
    auto material = MakeMaterial("m", {0.3f, 0.8f, 0.4f, 1});
    MeshRef quad = QuadMesh(1.5f);
    for (int i = 0; i < 8; ++i) MakeQuad("Piece" + std::to_string(i), material, {0, i * 1.2f - 4.5f, 0}, 1.5f, 0, quad);
    w.window->Step();
    for (auto _ : state) w.window->Step();
}
BENCHMARK(BM_BackgroundShade)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Labels)->Arg(0)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The frame in which a new picture of side x side first shows in a panel (the
// promotion's, once downloaded): its upload is on that frame. Arg 0 is the
// floor, the same frame with the picture already there. The game hands the
// panel a picture fitted to the screen (720 on a 720 x 1280 one, 1080 on a
// 1080 x 2340 one); 2048 and 4096 are what a server may send.
void BM_PictureComesUp(benchmark::State& state) {
    Window w;
    if (!w.window->Ok()) return state.SkipWithError(w.window->Error().c_str());
    MakeCamera("Cam", {0.2f, 0.4f, 0.6f, 1});
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage(*canvas, "Picture", {0, 0}, {560, 840}, {1, 1, 1, 1});
    const int side = static_cast<int>(state.range(0));
    auto picture = std::make_shared<Texture>("promotion", std::max(side, 1), std::max(side, 1), Color{0.8f, 0.3f, 0.2f, 1});
    panel->sprite = MakeSprite(picture);
    w.window->Step();
    for (auto _ : state) {
        if (side > 0) picture->MarkChanged();  // a new picture to upload, the same size
        w.window->Step();
    }
}
BENCHMARK(BM_PictureComesUp)->Arg(0)->Arg(720)->Arg(1080)->Arg(2048)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kel::testing
