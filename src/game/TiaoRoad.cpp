/*
 * Builds one ring from twelve 30-degree sectors and turns it with the player's drag. LoadGame
 * stores the kind and templates, lays the pieces and only then spins the ring. Within the build
 * the order matters too: the gap is cut first, deadly pieces then pick among the sectors left, and
 * a moving piece comes last. While enabled, the ring listens to the shared Move action.
 */
#include "src/game/TiaoRoad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Input.h"
#include "src/game/RoateMove.h"
#include "src/game/TMap.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/game/TiaoTiaoMoveController.h"

TiaoRoad* TiaoRoad::Instance = nullptr;

namespace {

// Positions each gap pattern removes; any other value removes none.
std::span<const int> GapPattern(int value) {
    static constexpr int one[] = {0};
    static constexpr int three[] = {0, 1, 2};
    static constexpr int five[] = {0, 1, 2, 3, 4};
    static constexpr int twoThrees[] = {0, 1, 2, 6, 7, 8};
    static constexpr int threeTwos[] = {0, 1, 4, 5, 8, 9};
    switch (value) {
        case 0: return one;
        case 1: return three;
        case 2: return five;
        case 3: return twoThrees;
        case 4: return threeTwos;
        default: return {};
    }
}

// Pieces are modelled so that this world rotation lays them as sector k.
glm::vec3 SectorEuler(int position) { return {90.0f, 0.0f, 30.0f * static_cast<float>(position)}; }

// The sector a piece was laid at, read back from its turn within the ring.
int SectorOf(const kel::SceneObject& piece) {
    glm::vec3 dir = piece.transform.LocalRotation() * glm::vec3(1, 0, 0);
    int k = static_cast<int>(std::lround(glm::degrees(std::atan2(dir.z, dir.x)) / 30.0f));
    // atan2 answers within -180 to 180 degrees: sector 7, laid at 210, reads as -150, rounds to -5
    // and wraps back to 7.
    return ((k % TiaoRoad::itemCount) + TiaoRoad::itemCount) % TiaoRoad::itemCount;
}

}  // namespace

void TiaoRoad::OnCreate() {
    Instance = this;
    // A ring placed by hand as a Start ring brings its own deadly piece.
    if (roadType == RoadType::Start)
        if (kel::SceneObject* dead = Object().FindChild("plantDeath")) _DeathpieceList[0] = dead;
}

void TiaoRoad::OnEnable() {
    // Registered under this, the key OnDisable needs to remove the same listener.
    TiaoTiaoMoveController::Move.Add(this, [this] { MoveTo(); });
}

void TiaoRoad::OnDisable() { TiaoTiaoMoveController::Move.Remove(this); }

void TiaoRoad::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // The revive must never reach a ring that is gone.
    if (TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>(); game && game->fill == this)
        game->fill = nullptr;
}

void TiaoRoad::LoadGame(RoadType type, kel::TemplateRef mRoad, kel::TemplateRef mDeathRoad,
                        kel::SceneObject* mEndRoad) {
    roadType = type;
    road = std::move(mRoad);
    deadRoad = std::move(mDeathRoad);
    downform = mEndRoad ? &mEndRoad->transform : nullptr;
    TiaoCreatePieces();
    // The spin must follow the build: pieces are laid by world rotation, so on a ring already
    // turned their local turn would no longer match their sector.
    GetTransform().SetEulerAngles({0.0f, kel::Random::Range(0.0f, 180.0f), 0.0f});
}

kel::SceneObject* TiaoRoad::PieceAt(const kel::TemplateRef& templ, int position) {
    if (!templ) return nullptr;
    kel::SceneObject* piece = kel::Instantiate(templ, &Object());
    piece->transform.SetEulerAngles(SectorEuler(position));
    return piece;
}

void TiaoRoad::TiaoCreatePieces() {
    for (int k = 0; k < itemCount; ++k) _pieceList[k] = PieceAt(road, k);
    if (roadType == RoadType::Normal) {
        TiaoRemovePiece(kel::Random::Range(0, 5));
    } else if (roadType == RoadType::Move) {
        TiaoRemovePiece(kel::Random::Range(1, 4));
        TiaoCreatMovePice();
    }
}

void TiaoRoad::TiaoRemovePiece(int value) {
    // DestroyPiece takes the map entry by reference and nulls it, so the deadly pieces laid next
    // see these sectors as gaps.
    for (int position : GapPattern(value)) DestroyPiece(_pieceList[position]);
    TiaoCreateDeadPice();
}

std::vector<int> TiaoRoad::SafePositions() const {
    std::vector<int> safe = GetItem();
    // A deadly piece lies over an ordinary one, so its sector is still listed as occupied and must
    // be struck out. The map key is only a running number; the sector comes from the piece's turn.
    for (auto& [key, dead] : _DeathpieceList)
        if (dead) std::erase(safe, SectorOf(*dead));
    return safe;
}

std::vector<int> TiaoRoad::GetItem() const {
    std::vector<int> occupied;
    for (auto& [position, piece] : _pieceList)
        if (piece) occupied.push_back(position);
    return occupied;
}

void TiaoRoad::TiaoCreateDeadPice() {
    std::vector<int> occupied = GetItem();
    if (occupied.empty()) return;  // nowhere to put one
    int n = 0;
    int bound = 0;
    do {
        int j = kel::Random::Range(0, static_cast<int>(occupied.size()));
        _DeathpieceList[n] = PieceAt(deadRoad, occupied[j]);
        ++n;
        // The bound is drawn anew after every piece, from 1 to 3: a second piece follows in 2 of 3
        // cases, a third after that in 1 of 3, and never a fourth. Two draws may land on the same
        // sector.
        bound = kel::Random::Range(1, 4);
    } while (n < bound);
}

void TiaoRoad::TiaoCreatMovePice() {
    bool deadly = kel::Random::Range(0, 2) == 1;
    moveArg = 0;
    if (deadly) {
        // A deadly mover may start on any sector, gap or not.
        moveArg = kel::Random::Range(0, itemCount);
        movePice = PieceAt(deadRoad, moveArg);
    } else {
        // A safe moving piece starts on a gap.
        std::vector<int> occupied = GetItem();
        // With all twelve sectors filled, the search below would never end.
        if (static_cast<int>(occupied.size()) == itemCount) return;  // no gap to start on
        while (std::find(occupied.begin(), occupied.end(), moveArg) != occupied.end()) moveArg = kel::Random::Range(0, itemCount);
        movePice = PieceAt(road, moveArg);
    }
    if (movePice) movePice->AddComponent<RoateMove>();
}

void TiaoRoad::DestroyPiece(kel::SceneObject*& piece) {
    if (piece) kel::Destroy(piece);
    piece = nullptr;
}

void TiaoRoad::Relife() {
    // Entries stay in the map as null, which SafePositions skips, so the sectors beneath count as
    // safe again.
    for (auto& [key, piece] : _DeathpieceList) DestroyPiece(piece);
}

void TiaoRoad::DestoryItem() { kel::Destroy(&Object()); }

void TiaoRoad::TiaoDestroyAllPieces() {
    _pieceList.clear();
    // Pointers are only dropped here; the loop over the children destroys the pieces themselves,
    // while the ring object stays.
    for (auto& [key, piece] : _DeathpieceList) piece = nullptr;
    movePice = nullptr;
    for (auto& child : Object().Children()) kel::Destroy(child.get());
}

void TiaoRoad::TiaoResetNewPiece() {
    TiaoDestroyAllPieces();
    if (TMap* map = kel::InstanceOf<TMap>()) map->TiaoCreateMapNext();
}

void TiaoRoad::MoveTo() {
    // A ring on its way out (smashed, reset, unloaded) no longer turns.
    if (TiaoTiaoGameManager::IsGameOver || Object().IsDestroyed()) return;
    float h = kel::Input::GetAxis("Mouse X");
    TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>();
    float speed = game ? game->MoveSpeed : 5.0f;
    kel::Transform& t = GetTransform();
    // Turns about the vertical through the ring's own centre, so its position holds. An axis value
    // of 0.5 at speed 5 gives -2.5 degrees; frame time plays no part.
    t.RotateAround(t.Position(), {0, 1, 0}, -(h * speed));
}
