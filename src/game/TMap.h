#pragma once
// TMap: the tower builder. At creation it loads the template sets ("Item" ball
// models, "plant" pieces, "plantDeath" deadly pieces, each sorted by path).
// TiaoCreateMap puts the selected ball model into the ball and builds the
// first three rings; TiaoCreateMapNext adds one ring at the bottom until the
// level's ring count is reached, the last one of type End.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"

class TBall;

class TMap final : public kel::Behaviour {
public:
    static TMap* Instance;

    std::vector<kel::TemplateRef> balls;  // ball models by ball id
    TBall* ball = nullptr;
    kel::Transform* downform = nullptr;  // handed to every ring
    kel::TemplateRef RoadTemplate;       // the ring copied for every floor

    void LoadBall();
    void TiaoCreateMap();
    void TiaoCreateMapNext();
    void Reset();
    void ReStartGame();

    kel::Transform* MapRoot() const { return mapRoot; }
    float NextRingHeight() const { return yPos; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void TurnSafePieceUnderBall();

    kel::Transform* mapRoot = nullptr;
    std::vector<kel::TemplateRef> road;
    std::vector<kel::TemplateRef> deadRoad;
    kel::TemplateRef deadTemplate;
    std::vector<kel::SceneObject*> lstPlant;
    float yPos = 0;
};
