#pragma once
// TiaoRoad: one floor of the tower. The tower builder copies the ring
// template, places it and calls LoadGame once: twelve 30° pieces go round the
// axis (position k = the sector at 30·k degrees in the ring's frame), a gap
// pattern removes some, one to three deadly pieces go on remaining positions,
// Move rings get a swinging piece, and the ring spins to a random start.
// While enabled the ring turns with the player's drag (MoveTo).
//
// Every piece, deadly piece, moving piece and splash is a child of the ring and
// dies with it. The maps only point at pieces: an entry whose piece was
// destroyed keeps its key with an empty value.
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"
#include "src/game/RoadType.h"

class TiaoRoad final : public kel::Behaviour {
public:
    static constexpr int itemCount = 12;  // pieces per ring
    static TiaoRoad* Instance;           // the ring created last

    kel::TemplateRef road;          // normal piece, given by LoadGame
    kel::TemplateRef deadRoad;      // deadly piece, given by LoadGame
    kel::TemplateRef deadTemplate;  // editor slot
    kel::Transform* downform = nullptr;
    RoadType roadType = RoadType::Normal;

    void LoadGame(RoadType type, kel::TemplateRef mRoad, kel::TemplateRef mDeathRoad, kel::SceneObject* mEndRoad);
    void DestoryItem();        // smash: the ring goes with everything on it
    void Relife();             // revive: the fixed deadly pieces go
    void TiaoResetNewPiece();  // empty the ring and have the builder add a floor
    void MoveTo();             // drag handler: turn with the pointer

    // What the ring holds now, for the autoplay harness and tests.
    const std::map<int, kel::SceneObject*>& Pieces() const { return _pieceList; }
    const std::map<int, kel::SceneObject*>& DeathPieces() const { return _DeathpieceList; }
    kel::SceneObject* MovePiece() const { return movePice; }
    int MoveArg() const { return moveArg; }
    std::vector<int> GetItem() const;  // positions that still have a piece, ascending
    std::vector<int> SafePositions() const;  // positions with a piece and no fixed deadly one

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void TiaoCreatePieces();
    void TiaoRemovePiece(int value);
    void TiaoCreateDeadPice();
    void TiaoCreatMovePice();
    void TiaoDestroyAllPieces();

    kel::SceneObject* PieceAt(const kel::TemplateRef& templ, int position);
    void DestroyPiece(kel::SceneObject*& piece);

    std::map<int, kel::SceneObject*> _pieceList;
    std::map<int, kel::SceneObject*> _DeathpieceList;
    kel::SceneObject* movePice = nullptr;
    int moveArg = 0;
};
