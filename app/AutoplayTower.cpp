/*
 * Reduces the rings and the ball to plain angles and heights, then works out which turn of the
 * tower leads the ball to a gap or a safe piece. Read takes a snapshot of one ring, Check judges a
 * single angle against it, and ChooseAim runs Check over a full circle of turns. StandingRings
 * sorts from the top, the order RingAhead depends on. The height tests share one band around each
 * ring's pivot. Nothing is kept between calls, so a snapshot goes stale once the tower turns.
 */
#include "app/AutoplayTower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/common/TowerMeasures.h"
#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "src/game/TBall.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"

namespace autoplay {
namespace {

constexpr float kHalfSector = 15;     // a piece covers its centre ± 15°
constexpr float kDeadlyHalf = 14.6f;  // deadly tiles sit a little inside their sector
constexpr float kSwing = 10;          // how far a moving piece may swing while the ball is in the air
constexpr float kEdgeMargin = 1;      // degrees kept between the ball and a gap's edge
constexpr float kLandingMargin = 1.5f;
// Ball clear of a ring's pieces: above the highest spike, below the slabs.
constexpr float kBandTop = 0.25f;
constexpr float kBandBottom = content::kPieceBottom - 0.1f;

// Half the angle the ball covers seen from the axis.
float BallHalfWidth() { return glm::degrees(std::asin(content::kBallRadius / content::kBallDistance)); }

float AngleOf(glm::vec3 direction) { return glm::degrees(std::atan2(direction.z, direction.x)); }

float SectorAngle(const kel::SceneObject& piece) {
    return AngleOf(piece.transform.Rotation() * glm::vec3(1, 0, 0));
}

bool Standing(const kel::SceneObject* piece) { return piece && !piece->IsDestroyed(); }

float Apart(float a, float b) { return std::fabs(WrapDegrees(a - b)); }

}  // namespace

float WrapDegrees(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

RingView Read(TiaoRoad& ring) {
    RingView view;
    view.ring = &ring;
    view.y = ring.GetTransform().Position().y;
    view.frameAngle = FrameAngle(ring);
    for (auto& [position, piece] : ring.Pieces())
        if (Standing(piece)) view.floor.push_back(SectorAngle(*piece));
    for (auto& [key, piece] : ring.DeathPieces())
        if (Standing(piece)) view.deadly.push_back(SectorAngle(*piece));
    if (kel::SceneObject* moving = ring.MovePiece(); Standing(moving)) {
        if (moving->tag == "Fail") {
            view.movingDeadly = SectorAngle(*moving);
        } else {
            // Must stay the last push into floor: Check takes the final entry as the swinging one
            // when movingSafe is set.
            view.floor.push_back(SectorAngle(*moving));
            view.movingSafe = true;
        }
    }
    return view;
}

float FrameAngle(const TiaoRoad& ring) { return AngleOf(ring.GetTransform().Rotation() * glm::vec3(1, 0, 0)); }

void StandingRings(std::vector<TiaoRoad*>& rings) {
    rings.clear();
    TMap* map = kel::InstanceOf<TMap>();
    if (!map || !map->MapRoot()) return;
    for (auto& child : map->MapRoot()->Object().Children())
        if (auto* ring = child->GetComponent<TiaoRoad>(); ring && !child->IsDestroyed()) rings.push_back(ring);
    std::sort(rings.begin(), rings.end(), [](TiaoRoad* a, TiaoRoad* b) {
        return a->GetTransform().Position().y > b->GetTransform().Position().y;
    });
}

std::vector<TiaoRoad*> StandingRings() {
    std::vector<TiaoRoad*> rings;
    StandingRings(rings);
    return rings;
}

SpotCheck Check(const RingView& ring, float angle) {
    // A swinging piece is no place to land, as it may have moved on by then; it only narrows gaps
    // below.
    std::size_t fixedFloor = ring.floor.size() - (ring.movingSafe ? 1 : 0);
    bool overFloor = false;
    for (std::size_t i = 0; i < fixedFloor; ++i) overFloor |= Apart(angle, ring.floor[i]) <= kHalfSector;

    if (overFloor) {
        // With a ball radius of 0.3 at distance 1.5 the half width is about 11.5, so reach is
        // about 27.6: a deadly neighbour 30 degrees from the piece's centre leaves some 2.4
        // degrees of play.
        float reach = kDeadlyHalf + BallHalfWidth() + kLandingMargin;
        bool safe = std::all_of(ring.deadly.begin(), ring.deadly.end(),
                                [&](float d) { return Apart(angle, d) >= reach; });
        if (ring.movingDeadly) safe &= Apart(angle, *ring.movingDeadly) >= reach + kSwing;
        return {safe ? Spot::Landing : Spot::Forbidden, 0};
    }

    // Stays infinite when nothing borders the angle, which then counts as a gap.
    float clearance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < ring.floor.size(); ++i) {
        float swing = i < fixedFloor ? 0 : kSwing;
        clearance = std::min(clearance, Apart(angle, ring.floor[i]) - kHalfSector - swing);
    }
    if (ring.movingDeadly) clearance = std::min(clearance, Apart(angle, *ring.movingDeadly) - kHalfSector - kSwing);
    clearance -= BallHalfWidth();
    return {clearance >= kEdgeMargin ? Spot::Gap : Spot::Forbidden, clearance};
}

std::optional<Aim> ChooseAim(const RingView& ring, float ballAngle, float maxTurn, bool wantGap) {
    constexpr float kStep = 0.5f;
    constexpr float kWantedClearance = 3;  // the middle of the narrowest gap
    std::optional<Aim> gap, nearest;
    float gapCost = std::numeric_limits<float>::infinity();
    // Begins half a step after -180, since that is the same turn as 180. Steps of 0.5 are exact in
    // a float, so 0 is tried too.
    for (float turn = -180 + kStep; turn <= 180; turn += kStep) {
        // Turning by t adds t to every piece's angle, so what ends up under the ball now sits at
        // ballAngle - t.
        SpotCheck spot = Check(ring, WrapDegrees(ballAngle - turn));
        if (spot.kind == Spot::Forbidden) continue;
        float size = std::fabs(turn);
        if (spot.kind == Spot::Gap && !wantGap) continue;
        if (spot.kind == Spot::Gap && size <= maxTurn) {
            // Each degree short of the wanted clearance costs as much as 8 degrees of turning: a
            // turn of 20 with clearance 3 costs 20 and beats a turn of 10 with clearance 1, which
            // costs 26.
            float cost = size + 8 * std::max(0.0f, kWantedClearance - spot.clearance);
            if (cost < gapCost) {
                gapCost = cost;
                gap = Aim{turn, Spot::Gap};
            }
        }
        // Not limited by maxTurn, so the fallback may be a turn too long for this flight.
        if (!nearest || size < std::fabs(nearest->turn)) nearest = Aim{turn, spot.kind};
    }
    if (gap) return gap;
    SpotCheck here = Check(ring, ballAngle);
    if (here.kind == Spot::Landing || (here.kind == Spot::Gap && wantGap)) return Aim{0, here.kind};
    return nearest;
}

BallView Read(const TBall& ball) {
    BallView view;
    glm::vec3 p = ball.GetTransform().Position();
    view.y = p.y;
    view.vy = ball.BallRB ? ball.BallRB->Velocity().y : 0;
    // At x = 0, z = -1.5 this gives -90, not 270; both mean the same because the angle comparisons
    // wrap.
    view.angle = AngleOf(p);
    view.radius = content::kBallRadius;
    return view;
}

namespace {
bool Below(const TiaoRoad& ring, const BallView& ball) {
    return ball.y + ball.radius < ring.GetTransform().Position().y + kBandBottom;
}
}  // namespace

TiaoRoad* RingAhead(const std::vector<TiaoRoad*>& rings, const BallView& ball) {
    for (TiaoRoad* ring : rings)
        if (!Below(*ring, ball)) return ring;
    return nullptr;
}

bool InPieceBand(const TiaoRoad& ring, const BallView& ball) {
    return ball.y - ball.radius <= ring.GetTransform().Position().y + kBandTop && !Below(ring, ball);
}

// Takes the later root of above + vy * t - gravity * t² / 2 = 0, so a rising ball's climb is
// counted: above 10, vy 5 and gravity 10 give (5 + 15) / 10 = 2 seconds.
float SecondsUntilBand(const TiaoRoad& ring, const BallView& ball, float gravity) {
    float above = ball.y - (ring.GetTransform().Position().y + kBandTop + ball.radius);
    if (above <= 0) return 0;
    if (gravity <= 0) return ball.vy < 0 ? above / -ball.vy : std::numeric_limits<float>::infinity();
    return (ball.vy + std::sqrt(ball.vy * ball.vy + 2 * gravity * above)) / gravity;
}

}  // namespace autoplay
