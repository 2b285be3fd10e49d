// The GL renderer in a real window: pixels read back where the scene says.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <epoxy/gl.h>

#include "engine/app/Multisample.h"
#include "engine/draw/Background.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRasterizer.h"
#include "engine/ui/Overlay.h"
#include "shared/DrawScene.h"
#include "tests/window/WindowFixture.h"

namespace kel::testing {
namespace {

const Color kSky{0.2f, 0.4f, 0.6f, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

std::shared_ptr<Material> Unlit(Color c) {
    auto m = MakeMaterial("unlit", c);
    m->unlit = true;
    return m;
}

// The number of pixels in [min, max) brighter than half grey.
int BrightPixels(const Texture& frame, glm::vec2 min, glm::vec2 max) {
    int n = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
        for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) n += frame.GetPixel(x, y).g > 0.5f;
    return n;
}

// A cylinder of radius 1 on the Y axis, drawn per pixel; its corners give its bounds.
MeshRef UprightCylinderMesh(float bottom, float top) {
    auto cylinder = std::make_shared<Mesh>();
    cylinder->cylinder = UprightCylinder{1, bottom, top};
    for (float x : {-1.0f, 1.0f})
        for (float y : {bottom, top})
            for (float z : {-1.0f, 1.0f}) cylinder->positions.push_back({x, y, z});
    return cylinder;
}

using DrawingTest = WindowTest;

TEST_F(DrawingTest, ClearsToTheCameraColourAndDrawsAMeshInItsSharedMaterial) {
    MakeCamera("Cam", kSky);
    auto material = Unlit(kRed);
    MeshRef quad = QuadMesh(2);
    MakeQuad("Left", material, {-1, 0, 0}, 2, 0, quad);
    MakeQuad("Right", material, {1, 0, 0}, 2, 0, quad);
    Texture frame = Draw();
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.5f)), kRed));
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.05f, 0.05f)), kSky));
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.95f)), kSky));

    material->color = kBlue;  // one material, every user recoloured
    frame = Draw(2);
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.35f, 0.5f)), kBlue));
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.65f, 0.5f)), kBlue));
    EXPECT_EQ(window->Renderer().Meshes().Uploads(), 1u);  // shared mesh, three frames: one upload
}

// Two tall columns through the whole view: one in the middle, inside the
// fog's reach, one at the side beyond it.
TEST_F(DrawingTest, TheBackgroundFollowsItsCurveAndTheMeshesInReachFadeIntoItAtTheBottom) {
    Camera* camera = MakeCamera("Cam", kSky);
    camera->backgroundShade = {0.5f, 0.5f, 0.5f, 1};
    camera->fogFrom = 0.5f;
    camera->fogAtBottom = 1;
    camera->fogHalfWidth = 1;
    const float sideX = camera->orthographicSize * Size().x / Size().y - 1;  // half a unit in from the right edge
    MakeQuad("Middle", Unlit(kRed), {0, 0, 0}, 1)->Object().transform.SetLocalScale({1, 12, 1});
    MakeQuad("Side", Unlit(kRed), {sideX, 0, 0}, 1)->Object().transform.SetLocalScale({1, 12, 1});
    const BackgroundLook look{kSky, camera->backgroundShade, camera->fogFrom, camera->fogAtBottom};
    Texture frame = Draw();
    const float sideAt = 0.5f + sideX / (2 * camera->orthographicSize * Size().x / Size().y);
    auto mix = [](Color a, Color b, float f) {
        return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1};
    };
    for (float t : {0.003f, 0.25f, 0.5f, 0.6f, 0.75f, 0.9f, 0.997f}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        const Color behind = BackgroundAt(look, t);
        EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.2f, t)), behind)) << "the background";
        EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, t)), mix(kRed, behind, FogAt(look, t)), 0.03f)) << "the middle";
        EXPECT_TRUE(LooksLike(PixelAt(frame, At(sideAt, t)), kRed)) << "the side, out of the fog's reach";
    }
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.2f, 0.003f)), kSky)) << "the camera's colour at the top edge";
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.997f)), BackgroundAt(look, 1), 0.03f)) << "gone at the bottom";
    EXPECT_EQ(window->Renderer().LastFrame().shadeDraws, 2);
}

// A turned square's edges: stair steps single-sampled, blended pixels along
// them once multisampled (asked for here on the software rasterizer, which
// otherwise draws single-sampled).
TEST_F(DrawingTest, MultisampledEdgesAreSmoothAndSoftwareDrawsSingleSampled) {
    auto blendedEdge = [](const Texture& frame) {
        int n = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                float r = frame.GetPixel(x, y).r;
                n += r > 0.15f && r < 0.85f;
            }
        return n;
    };
    auto scene = [] {
        MakeCamera("Cam", kBlack);
        MakeQuad("Turned", Unlit(kRed), {0, 0, 0}, 4)->Object().transform.SetLocalEulerAngles({0, 0, 30});
    };
    scene();
    const GLubyte* name = glGetString(GL_RENDERER);
    if (IsSoftwareRasterizer(name ? reinterpret_cast<const char*>(name) : "")) {
        EXPECT_EQ(window->Samples(), 0);
    }
    if (window->Samples() == 0) {
        EXPECT_EQ(blendedEdge(Draw()), 0);
    }

    WindowSettings settings = gametest::TestWindowSettings();
    settings.multisampleInSoftware = true;
    ReopenWindow(settings);
    ASSERT_TRUE(window->Ok()) << window->Error();
    ASSERT_EQ(window->Samples(), 4);
    Texture frame = Draw();
    EXPECT_GT(blendedEdge(frame), 100);
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.5f)), kRed));
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.05f, 0.05f)), kBlack));
}

TEST_F(DrawingTest, LitMeshIsShadedBetweenAmbientAndFullColour) {
    MakeCamera("Cam", kBlack);
    MakeQuad("Lit", MakeMaterial("lit", {0, 1, 0, 1}), {0, 0, 0}, 4);
    Color lit = PixelAt(Draw(), At(0.5f, 0.5f));
    const gl::RendererSettings& s = window->Renderer().settings;
    EXPECT_GT(lit.g, s.ambient.g + 0.05f);  // the light reaches a face turned to the camera
    EXPECT_LT(lit.g, 0.99f);
    EXPECT_NEAR(lit.r, 0, 0.01f);
}

// An upright cylinder drawn from one quad, seen from above at 30 degrees:
// round shade across it, its outline and both ends where the solid has
// them, the top face lit as a face turned up, and depth per pixel, so a
// plate standing inside it shows only where it comes out of the round side.
TEST_F(DrawingTest, AnUprightCylinderIsRoundInShadeOutlineEndsAndDepth) {
    Camera* camera = MakeCamera("Cam", kBlack);
    camera->Object().transform.SetLocalPosition({0, 5, -10});
    camera->Object().transform.SetLocalEulerAngles({30, 0, 0});
    MeshRef cylinder = UprightCylinderMesh(-2, 1);
    const Color green{0, 1, 0, 1};
    MakeQuad("Pole", MakeMaterial("lit", green), {0, 0, 0}, 1, 0, cylinder);
    MakeQuad("Plate", Unlit(kRed), {0, -1, -0.6f}, 4)->Object().transform.SetLocalScale({1, 0.25f, 1});
    Texture frame = Draw();

    const float aspect = Size().x / Size().y;
    const glm::mat4 toClip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    auto pixelOf = [&](glm::vec3 world) {
        glm::vec4 clip = toClip * glm::vec4(world, 1);
        return PixelAt(frame, Size() * glm::vec2(clip.x / clip.w + 1, 1 - clip.y / clip.w) * 0.5f);
    };
    const gl::RendererSettings& s = window->Renderer().settings;
    auto lit = [&](glm::vec3 normal) {
        float diffuse = std::max(glm::dot(normal, -glm::normalize(s.lightDirection)), 0.0f);
        return Color{0, s.ambient.g + s.lightColor.g * diffuse, 0, 1};
    };
    auto side = [](float x) { return glm::vec3(x, 0, -std::sqrt(1 - x * x)); };  // the round side's normal
    struct Probe {
        const char* where;
        glm::vec3 at;
        Color seen;
    };
    const Probe probes[] = {
        {"the side, left", side(-0.7f), lit(side(-0.7f))},
        {"the side, middle", side(0) + glm::vec3(0, 0.9f, 0), lit(side(0))},
        {"the side, right", side(0.7f), lit(side(0.7f))},
        {"past the outline", {1.05f, 0, 0}, kBlack},
        {"the top face, front", {0, 1, -0.85f}, lit({0, 1, 0})},
        {"the top face, middle", {0, 1, 0}, lit({0, 1, 0})},
        {"behind the top face", {0, 1, 1.15f}, kBlack},
        {"the side above the bottom", side(0) + glm::vec3(0, -1.9f, 0), lit(side(0))},
        {"under the bottom", side(0) + glm::vec3(0, -2.1f, 0), kBlack},
        {"the plate inside the side", {0.5f, -1, -0.6f}, lit(side(0.5f))},
        {"the plate out of the side", {0.9f, -1, -0.6f}, kRed},
        {"the plate beside it", {1.5f, -1, -0.6f}, kRed},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_TRUE(LooksLike(pixelOf(p.at), p.seen, 0.025f));
    }
    EXPECT_EQ(window->Renderer().LastFrame().meshDraws, 2);
}

// The background is not drawn behind an upright cylinder's side, which
// covers it: all round the cylinder it still shows as its curve says, up to
// the outline, over the top face and under the bottom one.
TEST_F(DrawingTest, TheBackgroundShowsRightUpToAnUprightCylinderItLeavesOutBehind) {
    Camera* camera = MakeCamera("Cam", kSky);
    camera->backgroundShade = {0.3f, 0.3f, 0.3f, 1};
    camera->Object().transform.SetLocalPosition({0, 5, -10});
    camera->Object().transform.SetLocalEulerAngles({30, 0, 0});
    MeshRef cylinder = UprightCylinderMesh(-3, 2);
    MakeQuad("Pole", Unlit(kRed), {0, 0, 0}, 1, 0, cylinder);
    Texture frame = Draw();

    const glm::mat4 toClip = camera->ProjectionMatrix(Size().x / Size().y) * camera->ViewMatrix();
    const BackgroundLook look{kSky, camera->backgroundShade};
    struct Probe {
        const char* where;
        glm::vec3 at;
        bool pole;
    };
    const Probe probes[] = {
        {"beside it, left", {-1.06f, 0, 0}, false},  {"its side, left", {-0.9f, 0, -0.3f}, true},
        {"its side, right", {0.9f, 0, -0.3f}, true}, {"beside it, right", {1.06f, 0, 0}, false},
        {"behind the top face", {0, 2, 1.1f}, false}, {"the top face", {0, 2, 0.9f}, true},
        {"the side above the bottom", {0, -2.9f, -1}, true}, {"under the bottom", {0, -3.1f, -1}, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        glm::vec4 clip = toClip * glm::vec4(p.at, 1);
        glm::vec2 at = Size() * glm::vec2(clip.x / clip.w + 1, 1 - clip.y / clip.w) * 0.5f;
        EXPECT_TRUE(LooksLike(PixelAt(frame, at), p.pole ? kRed : BackgroundAt(look, at.y / Size().y)));
    }
}

TEST_F(DrawingTest, SecondCameraDrawsItsLayerOverTheFirstCamerasCanvas) {
    Camera* world = MakeCamera("World", kSky, 0);
    world->cullingMask = 1u << 0;
    Camera* models = MakeCamera("Models", kBlack, 1);
    models->cullingMask = 1u << 5;
    models->clearFlags = Camera::ClearFlags::DepthOnly;
    Canvas* shop = MakeCanvas("Shop");
    shop->overlay = false;
    shop->worldCamera = world;
    MakeImage(*shop, "Panel", {0, 0}, {720, 1280}, kBlue);
    MakeQuad("Ball", Unlit(kRed), {0, 0, 0}, 2, 5);
    MakeQuad("Hidden", Unlit(kWhite), {0, 0, 0}, 6, 5)->Object().layer = 6;  // nobody sees layer 6

    Texture frame = Draw();
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.5f)), kRed));
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.3f)), kBlue));
}

// The depth camera draws no mesh, so its clear may wait; its canvas, on a
// plane farther than the quad, must still cover it.
TEST_F(DrawingTest, ACanvasOfADepthOnlyCameraDrawsOverTheMeshesBeforeIt) {
    MakeCamera("World", kSky, 0);
    Camera* front = MakeCamera("Front", kBlack, 1);
    front->clearFlags = Camera::ClearFlags::DepthOnly;
    front->cullingMask = 1u << 5;
    Canvas* hud = MakeCanvas("Hud");
    hud->overlay = false;
    hud->worldCamera = front;
    hud->planeDistance = 50;
    MakeImage(*hud, "Badge", {0, 0}, {200, 200}, kBlue);
    MakeQuad("Piece", Unlit(kRed), {0, 0, 0}, 4);
    Texture frame = Draw();
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.5f)), kBlue));
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({0, 180})), kRed));
}

TEST_F(DrawingTest, TextDrawsInsideItsRectOnly) {
    MakeCamera("Cam", kBlack);
    Canvas* canvas = MakeCanvas("Canvas");
    MakeText(*canvas, "Latin", {0, 200}, {600, 100}, "Score 128", 60, kWhite);
    MakeText(*canvas, "Chinese", {0, -200}, {600, 100}, "得分", 60, kWhite);
    Texture frame = Draw();
    auto rectOf = [&](glm::vec2 centre) {
        return std::pair{FromCanvasCentre(centre + glm::vec2(-300, 50)), FromCanvasCentre(centre + glm::vec2(300, -50))};
    };
    auto [latinMin, latinMax] = rectOf({0, 200});
    auto [cjkMin, cjkMax] = rectOf({0, -200});
    EXPECT_GT(BrightPixels(frame, latinMin, latinMax), 200);
    EXPECT_GT(BrightPixels(frame, cjkMin, cjkMax), 200);
    EXPECT_EQ(BrightPixels(frame, FromCanvasCentre({-360, 100}), FromCanvasCentre({360, -100})), 0);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A label's pixels are its rasterized picture's, in place, though only the
// picture's visible part is kept and drawn: checked pixel by pixel over the
// whole line box and a rim around it, for a few alignments.
TEST_F(DrawingTest, ALabelDrawsItsPictureExactlyWhereItsBoxLies) {
    MakeCamera("Cam", kBlack);
    Canvas* canvas = MakeCanvas("Canvas");
    const Alignment alignments[] = {Alignment::MiddleCenter, Alignment::UpperLeft, Alignment::LowerRight};
    std::vector<Text*> labels;
    for (int i = 0; i < 3; ++i) {
        labels.push_back(MakeText(*canvas, "Label" + std::to_string(i), {0, 300.0f - i * 300}, {600, 160}, "Jg 128,", 70,
                                  kWhite));
        labels.back()->alignment = alignments[i];
    }
    Texture frame = Draw();
    TextRasterizer rasterizer;
    for (Text* label : labels) {
        SCOPED_TRACE(label->Object().name);
        Texture picture =
            rasterizer.Render(label->text, TextPixels(label->fontSize * canvas->ScaleFactor()), kWhite, label->alignment, 0);
        Rect rect = label->ScreenRect();
        glm::vec2 free = rect.Size() - glm::vec2(picture.width, picture.height);
        glm::ivec2 at(glm::round(rect.Min() + free * glm::vec2(AlignmentX(label->alignment), AlignmentY(label->alignment))));
        int wrong = 0;
        for (int y = -3; y < picture.height + 3; ++y)
            for (int x = -3; x < picture.width + 3; ++x) {
                float expected = picture.GetPixel(x, y).a;  // white over black
                wrong += std::abs(frame.GetPixel(at.x + x, at.y + y).r - expected) > 1.5f / 255;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DrawingTest, RadialFillShowsOnlyTheSweptPart) {
    MakeCamera("Cam", kBlack);
    Canvas* canvas = MakeCanvas("Canvas");
    Image* ring = MakeImage(*canvas, "Countdown", {0, 0}, {400, 400}, kWhite);
    ring->fillMethod = Image::FillMethod::Radial360;
    struct Case {
        float amount;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    const Case cases[] = {{0.25f, true, false, false, false},
                          {0.6f, true, true, false, false},
                          {0.8f, true, true, true, false},
                          {1.0f, true, true, true, true},
                          {0.0f, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ring->SetFillAmount(c.amount);
        Texture frame = Draw();
        auto lit = [&](glm::vec2 units) { return Near(PixelAt(frame, FromCanvasCentre(units)), kWhite); };
        EXPECT_EQ(lit({100, 100}), c.topRight);
        EXPECT_EQ(lit({100, -100}), c.bottomRight);
        EXPECT_EQ(lit({-100, -100}), c.bottomLeft);
        EXPECT_EQ(lit({-100, 100}), c.topLeft);
        EXPECT_FALSE(lit({0, 250}));  // outside the image's rect
    }
}

// Draws one label from the overlay hook, as the frame-time readout does.
class LabelProbe : public Behaviour {
public:
    Rect rect;
    std::string text = "60 FPS";
    Alignment alignment = Alignment::MiddleCenter;
    void OnOverlay() override { overlay::Label(rect, text, {48, {1, 1, 1, 1}, alignment}); }
};

TEST_F(DrawingTest, OverlayLabelsDrawOverTheCanvases) {
    MakeCamera("Cam", kBlack);
    Canvas* canvas = MakeCanvas("Canvas", 100);
    MakeImage(*canvas, "Cover", {0, 0}, {720, 1280}, kBlue);
    glm::vec2 size = Size();
    auto* probe = CreateObject("Readout")->AddComponent<LabelProbe>();
    probe->rect = {0, 0, size.x, size.y * 0.1f};
    Texture frame = Draw(2);  // the probe starts on the first frame
    EXPECT_GT(BrightPixels(frame, {0, 0}, {size.x, size.y * 0.1f}), 100);
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.5f)), kBlue));
}

// The readout is one line: on a tall phone its font outgrows the screen's
// width, and breaking it would stack its words over the HUD below.
TEST_F(DrawingTest, AnOverlayLabelWiderThanItsRectStaysOnOneLine) {
    MakeCamera("Cam", kBlack);
    auto* probe = CreateObject("Readout")->AddComponent<LabelProbe>();
    probe->rect = {0, 0, 120, 20};
    probe->text = "16.7 ms (60 fps)";
    probe->alignment = Alignment::UpperLeft;
    Texture frame = Draw(2);
    glm::vec2 size = Size();
    EXPECT_GT(BrightPixels(frame, {120, 0}, {size.x, 70}), 100);  // runs on past the rect
    EXPECT_EQ(BrightPixels(frame, {0, 70}, {size.x, 300}), 0);    // and no second line
}

// A device with no room left takes the open but not the bytes: the screenshot
// must fail out loud rather than leave an empty file and report success.
TEST_F(DrawingTest, AScreenshotThatCannotBeWrittenFails) {
    MakeCamera("Cam", kSky);
    Draw(1);
    for (const std::string& path : {std::string("/dev/full"), std::string("/nonexistent-folder/shot.png")}) {
        SCOPED_TRACE(path);
        log.Clear();
        EXPECT_FALSE(window->SaveScreenshot(path));
        EXPECT_THAT(log.ErrorItems(), ::testing::ElementsAre(ErrorItem::ScreenshotNotWritten));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.Errors()[0].starts_with("screenshot: cannot write '" + path + "'")) << "names the file";
    }
}

TEST_F(DrawingTest, ScreenshotIsAPngOfTheLastFrameTopRowFirst) {
    MakeCamera("Cam", kSky);
    MakeQuad("Upper", Unlit(kRed), {0, 3, 0}, 2);
    Texture frame = Draw(3);
    // One file per process: the desktop and OpenGL ES runs of this test may run at once.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kelvorin-window-test-" + std::to_string(::getpid()) + ".png"))
                           .string();
    std::remove(path.c_str());
    ASSERT_TRUE(window->SaveScreenshot(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, window->DrawableSize().x);
    EXPECT_EQ(rgba->h, window->DrawableSize().y);
    auto png = [&](glm::vec2 p) {
        const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<int>(p.y) * rgba->pitch +
                         static_cast<int>(p.x) * 4;
        return Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
    };
    EXPECT_TRUE(LooksLike(png(At(0.5f, 0.2f)), kRed));  // the quad sits above the middle
    EXPECT_TRUE(LooksLike(png(At(0.5f, 0.8f)), kSky));
    EXPECT_EQ(png(At(0.1f, 0.1f)).a, 1.0f);
    EXPECT_TRUE(LooksLike(png(At(0.5f, 0.2f)), PixelAt(frame, At(0.5f, 0.2f))));
    SDL_FreeSurface(rgba);
    std::remove(path.c_str());
}

TEST_F(DrawingTest, BackFacesAreCulledAndMirroredMeshesStillShowTheirFront) {
    MakeCamera("Cam", kSky);
    auto away = std::make_shared<Mesh>(*QuadMesh(2));  // the same square wound the other way
    std::swap(away->indices[1], away->indices[2]);
    std::swap(away->indices[4], away->indices[5]);
    MakeQuad("Away", Unlit(kRed), {-2, 0, 0}, 2, 0, away);
    MakeQuad("Mirrored", Unlit(kBlue), {2, 0, 0}, 2)->Object().transform.SetLocalScale({-1, 1, 1});
    Texture frame = Draw();
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({-2 * 128, 0})), kSky));  // 128 canvas units per world unit
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({2 * 128, 0})), kBlue));
}

TEST_F(DrawingTest, SpritesAndParticlesDrawAsQuadsFacingTheCamera) {
    MakeCamera("Cam", kBlack);
    SceneObject* flag = CreateObject("Flag");
    flag->transform.SetLocalPosition({2, 0, 0});
    auto* sprite = flag->AddComponent<SpriteRenderer>();
    sprite->sprite = MakeSprite(SolidTexture("green", 4, 4, {0, 1, 0, 1}));
    sprite->sprite->pixelsPerUnit = 2;  // 2 x 2 world units
    sprite->color = {1, 1, 1, 1};
    SceneObject* burst = CreateObject("Burst");
    burst->transform.SetLocalPosition({-2, 0, 0});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->speed = 0;
    particles->size = 1;
    particles->lifetime = 60;
    Texture frame = Draw(3);
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({2 * 128, 0})), {0, 1, 0, 1}));
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({2 * 128 + 150, 0})), kBlack));  // past its edge
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({-2 * 128, 0})), kWhite, 0.05f));
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({-2 * 128 + 100, 0})), kBlack));
}

TEST_F(DrawingTest, CopiesOfOneMeshAndMaterialDrawInOneCallEachInItsOwnPlace) {
    MakeCamera("Cam", kSky);
    auto red = Unlit(kRed), blue = Unlit(kBlue);
    MeshRef quad = QuadMesh(1);
    for (float x : {-2.0f, 0.0f}) MakeQuad("Red", red, {x, 0, 0}, 1, 0, quad);
    MakeQuad("Mirrored", red, {2, 0, 0}, 1, 0, quad)->Object().transform.SetLocalScale({-1, 1, 1});
    MakeQuad("Blue", blue, {0, 2, 0}, 1, 0, quad);
    Texture frame = Draw();
    for (float x : {-2.0f, 0.0f, 2.0f}) EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({x * 128, 0})), kRed)) << x;
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({0, 2 * 128})), kBlue));
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({-128, 0})), kSky));  // between two copies
    const auto& drawn = window->Renderer().LastFrame();
    EXPECT_EQ(drawn.meshDraws, 3);  // red, red mirrored, blue
    EXPECT_EQ(drawn.meshInstances, 4);
}

// Pictures and labels share the atlas: one call for the panel, and a
// magnified picture's rim still shows its own colour, not its neighbour's.
TEST_F(DrawingTest, APanelOfPicturesAndLabelsIsOneCallAndEachPictureKeepsItsEdges) {
    MakeCamera("Cam", kBlack);
    Canvas* canvas = MakeCanvas("Panel");
    Image* green = MakeImage(*canvas, "Green", {-150, 0}, {200, 200}, kWhite);
    green->sprite = MakeSprite(SolidTexture("green", 4, 4, {0, 1, 0, 1}));
    Image* red = MakeImage(*canvas, "Red", {150, 0}, {200, 200}, kWhite);
    red->sprite = MakeSprite(SolidTexture("red", 4, 4, kRed));
    MakeImage(*canvas, "Bar", {0, -300}, {400, 20}, kBlue);
    MakeText(*canvas, "Label", {0, 300}, {600, 100}, "Score 128", 60, kWhite);
    Texture frame = Draw();
    EXPECT_EQ(window->Renderer().LastFrame().quadDrawCalls, 1);
    for (float x : {-249.0f, -150.0f, -51.0f}) EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({x, 0})), {0, 1, 0, 1})) << x;
    for (float x : {51.0f, 150.0f, 249.0f}) EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({x, 0})), kRed)) << x;
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({-150, 99})), {0, 1, 0, 1}));
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({0, -300})), kBlue));
    EXPECT_GT(BrightPixels(frame, FromCanvasCentre({-300, 350}), FromCanvasCentre({300, 250})), 200);
}

// A large plain layer (a dim, a flash) samples nothing and still blends to
// exactly the colour a small one gets from the atlas's white; a large
// picture keeps its texture.
TEST_F(DrawingTest, ALargePlainLayerSkipsTheTextureAndBlendsAsASmallOneDoes) {
    MakeCamera("Cam", kSky);
    Canvas* canvas = MakeCanvas("Panel");
    const Color dim{0, 0, 0, 0.45f};
    MakeImage(*canvas, "SmallDim", {-250, 450}, {100, 100}, dim);
    MakeImage(*canvas, "LargeDim", {0, 0}, {700, 400}, dim);
    Image* picture = MakeImage(*canvas, "LargePicture", {0, -420}, {700, 300}, kWhite);
    picture->sprite = MakeSprite(SolidTexture("green", 4, 4, {0, 1, 0, 1}));
    Texture frame = Draw();
    Color small = PixelAt(frame, FromCanvasCentre({-250, 450})), large = PixelAt(frame, FromCanvasCentre({0, 0}));
    EXPECT_EQ(small, large);
    EXPECT_TRUE(LooksLike(large, {kSky.r * 0.55f, kSky.g * 0.55f, kSky.b * 0.55f, 1}));
    EXPECT_TRUE(LooksLike(PixelAt(frame, FromCanvasCentre({0, -420})), {0, 1, 0, 1}));
    EXPECT_EQ(window->Renderer().LastFrame().plainQuadDraws, 1);
    EXPECT_EQ(window->Renderer().LastFrame().quadDrawCalls, 3);
}

// Each program is compiled, and the atlas's first page made, when a frame
// first draws with it: a frame that only clears (an empty canvas over it)
// waits for neither.
TEST_F(DrawingTest, ProgramsAndTheAtlasPageAreMadeWhenAFrameFirstNeedsThem) {
    const gl::GlRenderer& renderer = window->Renderer();
    MakeCamera("Cam", kSky);
    Canvas* canvas = MakeCanvas("Panel");
    EXPECT_TRUE(LooksLike(PixelAt(Draw(), At(0.5f, 0.5f)), kSky));
    EXPECT_EQ(renderer.ProgramsBuilt(), 0);
    EXPECT_EQ(renderer.Atlas().PageCount(), 0);

    MakeImage(*canvas, "Bar", {0, 0}, {400, 40}, kBlue);
    EXPECT_TRUE(LooksLike(PixelAt(Draw(), FromCanvasCentre({0, 0})), kBlue));
    EXPECT_EQ(renderer.ProgramsBuilt(), 1);  // the quads'
    EXPECT_EQ(renderer.Atlas().PageCount(), 1);

    MakeQuad("Piece", Unlit(kRed), {0, 3, 0}, 1);
    Texture frame = Draw();
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.2f)), kRed));
    EXPECT_TRUE(LooksLike(PixelAt(frame, At(0.5f, 0.5f)), kBlue));
    EXPECT_EQ(renderer.ProgramsBuilt(), 2);  // and the plain mesh's
    EXPECT_TRUE(renderer.Ok()) << renderer.Error();
}

TEST_F(DrawingTest, NoCameraClearsToBlackInsteadOfLeavingOldPixels) {
    Camera* cam = MakeCamera("Cam", kSky);
    EXPECT_TRUE(LooksLike(PixelAt(Draw(), At(0.5f, 0.5f)), kSky));
    cam->Object().SetActive(false);
    EXPECT_TRUE(LooksLike(PixelAt(Draw(), At(0.5f, 0.5f)), kBlack));
}

}  // namespace
}  // namespace kel::testing
