// The tower scene "drovak": loaded on top of "boot" at start-up and reloaded
// alone on every restart. Everything here is made anew with each load except
// what TowerScene.h shares (clips, materials, colour sets).
#include "content/scenes/TowerScene.h"

#include <string>

#include "content/effects/BallFeel.h"
#include "content/effects/BounceSquash.h"
#include "content/generators/BallModels.h"
#include "content/Content.h"
#include "content/common/Comfort.h"
#include "content/common/Contrast.h"
#include "content/effects/Effects.h"
#include "content/effects/FeelSwitches.h"
#include "content/files/GeneratedAssets.h"
#include "content/effects/SplashDecal.h"
#include "content/effects/SplashLife.h"
#include "content/generators/Meshes.h"
#include "content/scenes/TowerTemplates.h"
#include "content/ui/TowerUi.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/TBall.h"
#include "src/game/TLevelManager.h"
#include "src/game/TMap.h"
#include "src/game/TiaoSoundManager.h"
#include "src/game/TiaoTiaoCameraFollow.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/game/TiaoTiaoScoreManager.h"
#include "src/ui/TiaoCameraScale.h"

namespace content {
namespace {

// Filled once at registration and handed out again on each load, so a restart makes no new clips
// or materials.
TowerClips g_clips;
TowerMaterials g_materials;
// Read while the scene is being built, so a change shows from the next load and leaves a standing
// tower as it is.
bool g_feedback = true;

// Background, ball, piece, deadly piece, cylinder. Deadly pieces stand apart
// from the pieces and the background by lightness alone (3:1 or more), so
// they read without colour.
const std::vector<ColorSet> kColorSets = {
    {kel::Hex(0xA8E6CF), kel::Hex(0xFFD166), kel::Hex(0x3D84A8), kel::Hex(0x5B101A), kel::Hex(0xF4F4F4)},
    {kel::Hex(0xFFD3B6), kel::Hex(0x6A4C93), kel::Hex(0xFF8C42), kel::Hex(0x2E1F27), kel::Hex(0xFFF1E6)},
    {kel::Hex(0x1B1B3A), kel::Hex(0xFFD23F), kel::Hex(0x8DE2CF), kel::Hex(0xDC143E), kel::Hex(0x540D6E)},
    {kel::Hex(0xCAF0F8), kel::Hex(0xFFBE0B), kel::Hex(0x0077B6), kel::Hex(0x4C0000), kel::Hex(0x90E0EF)},
    {kel::Hex(0xFFF3B0), kel::Hex(0x335C67), kel::Hex(0xE09F3E), kel::Hex(0x99292A), kel::Hex(0xF5E6C8)},
    {kel::Hex(0xE0C3FC), kel::Hex(0xFF006E), kel::Hex(0x8338EC), kel::Hex(0x121212), kel::Hex(0xF8F0FF)},
    {kel::Hex(0xDDE5B6), kel::Hex(0xF6BD60), kel::Hex(0x6A994E), kel::Hex(0x652526), kel::Hex(0xF2E8CF)},
};

// Clips are named break0 to break7; the count must match the sounds that exist under those names.
constexpr int kBreakSounds = 8;
constexpr float kCameraEaseSeconds = 0.05f;  // the follow's lag: no jump at a ring, a soft stop
constexpr float kCameraTilt = 32;    // degrees down toward the tower
constexpr int kInterfaceLayer = 5;  // the shop's models; the 3D camera skips it

void MakeShared() {
    // Starts from empty, because the break clips are appended and a second call would otherwise
    // double them.
    g_clips = {};
    // Clips begin with a name and no content. RegisterTowerScene passes them to
    // LoadGeneratedAssets right after the templates and models are registered.
    auto clip = [](const std::string& name) { return kel::MakeClip(name, {}); };
    g_clips.bounce = clip("bounce");
    g_clips.coin = clip("coin");
    g_clips.button = clip("button");
    g_clips.gameover = clip("gameover");
    g_clips.smash = clip("smash");
    g_clips.levelup = clip("levelup");
    g_clips.revive = clip("revive");
    g_clips.bgm = clip("bgm");
    for (int i = 0; i < kBreakSounds; ++i) g_clips.breaks.push_back(clip("break" + std::to_string(i)));

    // The first set is just the starting colour. The colour manager receives these same materials
    // on each load, so a recolour reaches whatever is drawn with them.
    const ColorSet& first = kColorSets.front();
    g_materials.ball = kel::MakeMaterial("BallMaterila", first.ball);
    g_materials.piece = kel::MakeMaterial("PieceMaterila", first.piece);
    g_materials.failPiece = kel::MakeMaterial("FailPieceMaterila", first.failPiece);
    g_materials.cylinder = kel::MakeMaterial("CylinderMaterila", first.cylinder);
    g_materials.unlock = kel::MakeMaterial("UnlockMaterila", kel::Hex(0xB4BAC8));
    g_materials.deadlyEdge = kel::MakeMaterial("DeadlyEdge", contrast::kDeadlyEdge);
}

kel::Camera* BuildCamera(kel::Scene& scene) {
    kel::SceneObject* obj = scene.CreateObject("Main Camera");
    obj->tag = "MainCamera";
    // The same height goes to the follow's fllowY in BuildTowerScene. Keep the two equal, or the
    // camera starts away from the height it is set to follow at.
    obj->transform.SetPosition({0, kCameraFollowY, -8});
    obj->transform.SetEulerAngles({kCameraTilt, 0, 0});
    auto* camera = obj->AddComponent<kel::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 9;
    camera->background = kColorSets.front().background;
    camera->backgroundShade = {kBackgroundShade, kBackgroundShade, kBackgroundShade, 1};
    camera->fogFrom = kFogFrom;
    camera->fogAtBottom = kFogAtBottom;
    // Reaches 0.1 beyond the pieces' outer radius, so a wider piece widens the fog with it.
    camera->fogHalfWidth = kPieceOuterRadius + 0.1f;  // only the tower stands in it
    // Clears bit 5 and leaves the other layers as they were.
    camera->cullingMask &= ~(1u << kInterfaceLayer);
    obj->AddComponent<TiaoCameraScale>();
    return camera;
}

// The colour sets as high contrast wants them now.
void FillColorSets(TiaoTiaoColorManager& colors) {
    // Read once, so that all sets in one refill agree on the mode.
    bool highContrast = comfort::HighContrast();
    // The five lists run in parallel: entry i of each belongs to set i. They are emptied first
    // because FollowComfort refills a standing manager, and appending would leave the old colours
    // in front.
    colors.BackgroundColors.clear();
    colors.BallsColors.clear();
    colors.PieceColors.clear();
    colors.FailPieceColors.clear();
    colors.CylinderColors.clear();
    for (const ColorSet& given : kColorSets) {
        // Works on a copy. kColorSets keeps the given colours, so switching high contrast off
        // brings them back exactly.
        ColorSet set = highContrast ? contrast::HighContrastSet(given) : given;
        colors.BackgroundColors.push_back(set.background);
        colors.BallsColors.push_back(set.ball);
        colors.PieceColors.push_back(set.piece);
        colors.FailPieceColors.push_back(set.failPiece);
        colors.CylinderColors.push_back(set.cylinder);
    }
}

// A comfort setting changed: the effects follow, and a change of high
// contrast recolours the standing tower at once, in the set it has.
void FollowComfort() {
    // Comes before the manager check, since the feel switches must follow the setting even when no
    // tower stands.
    FeelFromComfort();
    TiaoTiaoColorManager* colors = TiaoTiaoColorManager::Instance;
    // Without a colour manager there is nothing to recolour. This is how the call from
    // RegisterTowerScene ends before the first tower is built; BuildManagers then fills the sets
    // at load.
    if (!colors) return;
    FillColorSets(*colors);
    // Repaint has to follow the refill, so that it works from the new lists.
    colors->Repaint();
    ShowDeadlyEdges(comfort::HighContrast());
}

TBall* BuildBall(kel::Scene& scene) {
    kel::SceneObject* obj = scene.CreateObject("Ball");
    // In front of the tower, on the camera's side, which looks from z = -8.
    obj->transform.SetPosition({0, 1.2f, -kBallDistance});
    auto* body = obj->AddComponent<kel::Rigidbody>();
    body->mass = 1;
    // Free along y alone and without any spin, so the ball rises and falls on one line and the
    // tower has to turn beneath it.
    body->lockPosition = {true, false, true};
    body->lockRotation = {true, true, true};
    body->sleepEnabled = false;
    obj->AddComponent<kel::SphereCollider>()->radius = kBallRadius;

    // The model hangs in a child so the squash scales the picture alone. The collider sits on the
    // parent and keeps its radius through the whole bounce.
    kel::SceneObject* modelParent = obj->CreateChild("model");
    auto* anim = obj->AddComponent<kel::Animator>();
    anim->target = &modelParent->transform;
    // With the play feedback the model stays planted and squashes for a few
    // frames at the contact before it catches up with the thrown body.
    anim->clips["Jump"] = g_feedback ? BounceSquashClip(kBallRadius, TBall::kThrowSpeed, TBall::kGravity)
                                     : kel::SquashAndStretchClip({1, 1, 1}, 0.22f, 0.28f);

    auto* ball = obj->AddComponent<TBall>();
    ball->BallRB = body;
    ball->BallAnim = anim;
    ball->modelParent = modelParent;
    ball->SplashFX = kel::resources::Load("SplashFX");
    // Comes last, once the body, the animator and the model are set on the ball it is given.
    if (g_feedback) AddBallFeel(*ball);
    return ball;
}

// Builds the central column and an empty tower; the pieces come from the TiaoRoad template, which
// TMap holds. The column has the pieces' inner radius, so the two meet without a gap, and runs
// from y = -72 up to 3.4.
TMap* BuildTower(kel::Scene& scene, TBall* ball) {
    kel::SceneObject* tower = scene.CreateObject("Tower");
    kel::SceneObject* cylinder = tower->CreateChild("Cylinder");
    auto* renderer = cylinder->AddComponent<kel::MeshRenderer>();
    // Its top stays under the top bar on every phone, above the ball's highest bounce.
    renderer->mesh = RoundCylinderMesh(kPieceInnerRadius, -72, 3.4f);
    renderer->material = g_materials.cylinder;
    // A sibling of the cylinder, so moving or turning this node leaves the column alone.
    kel::SceneObject* downform = tower->CreateChild("downform");

    auto* map = tower->AddComponent<TMap>();
    map->RoadTemplate = kel::resources::Load("TiaoRoad");
    map->downform = &downform->transform;
    map->ball = ball;
    return map;
}

void BuildManagers(kel::Scene& scene, TBall* ball, kel::Camera* camera) {
    kel::SceneObject* obj = scene.CreateObject("GameManager");
    // The level counters first: the builder reads them when the game manager first runs.
    obj->AddComponent<TLevelManager>();
    obj->AddComponent<TiaoTiaoScoreManager>();
    auto* game = obj->AddComponent<TiaoTiaoGameManager>();
    game->MoveSpeed = 5;
    game->tball = ball;

    auto* colors = scene.CreateObject("ColorManager")->AddComponent<TiaoTiaoColorManager>();
    // Filled anew with each load, so a tower built after a comfort change starts in the right
    // colours.
    FillColorSets(*colors);
    // These are the shared materials, not copies; replacing one here would cut it off from the
    // templates and ball models registered with it.
    colors->BallMaterila = g_materials.ball;
    colors->PieceMaterila = g_materials.piece;
    colors->FailPieceMaterila = g_materials.failPiece;
    colors->CylinderMaterila = g_materials.cylinder;
    colors->UnlockMaterila = g_materials.unlock;
    colors->MainCamera = camera;

    kel::SceneObject* soundObj = scene.CreateObject("SoundManager");
    auto* source = soundObj->AddComponent<kel::AudioSource>();
    auto* sound = soundObj->AddComponent<TiaoSoundManager>();
    sound->Audio = source;
    sound->BoltAudio = g_clips.bounce;
    sound->CoinAudio = g_clips.coin;
    sound->BtnAudio = g_clips.button;
    sound->gameover = g_clips.gameover;
    sound->smash = g_clips.smash;
    sound->levelup = g_clips.levelup;
    sound->revive = g_clips.revive;
    sound->bgm = g_clips.bgm;
    // The whole list is handed over, break0 first.
    sound->breaksound = g_clips.breaks;
}

// The order follows the pointers: the managers need the ball and the camera, the follow needs the
// ball, and the ball gets the follow back once it exists. Both objects belong to this load, so
// neither pointer outlives a restart.
void BuildTowerScene(kel::Scene& scene) {
    kel::Camera* camera = BuildCamera(scene);
    TBall* ball = BuildBall(scene);
    BuildTower(scene, ball);
    BuildManagers(scene, ball, camera);
    auto* follow = camera->Object().AddComponent<TiaoTiaoCameraFollow>();
    follow->Target = ball;
    follow->fllowY = kCameraFollowY;
    // Otherwise the follow keeps its own default. The switch is read here once, so a change to it
    // reaches the camera at the next load.
    if (g_feedback && Feel().cameraEase) follow->easeSeconds = kCameraEaseSeconds;
    ball->Camera = follow;
    // Takes the template from the ball, so the pool and the ball use the same splash.
    scene.CreateObject("SplashPool")->AddComponent<SplashPool>()->splash = ball->SplashFX;
    BuildTowerUi(scene);
    // Looked up after BuildTowerUi, which has to come first for the canvas to be found. Without a
    // canvas the effects are left out and the game still builds.
    kel::SceneObject* canvas = scene.FindRoot("Canvas");
    if (g_feedback && canvas) BuildEffects(scene, *camera, *canvas);
}

}  // namespace

void SetPlayFeedback(bool on) { g_feedback = on; }
TowerClips& TowerSoundClips() { return g_clips; }
TowerMaterials& TowerSharedMaterials() { return g_materials; }
const std::vector<ColorSet>& TowerColorSets() { return kColorSets; }

// Runs before the scene is first loaded. MakeShared must precede the templates, ball models and
// assets, which receive its materials and clips by reference. The last line just registers the
// builder; nothing is placed in a scene until "drovak" loads.
void RegisterTowerScene() {
    comfort::OnChange(&FollowComfort);
    // Called once by hand, so the stored settings apply without waiting for a change.
    FollowComfort();
    MakeShared();
    RegisterTowerTemplates(TowerSharedMaterials());
    RegisterBallModels(TowerSharedMaterials());
    LoadGeneratedAssets(TowerSoundClips());
    LayTheSplashFlat();
    kel::scenes::Register("drovak", BuildTowerScene);
}

}  // namespace content
