#pragma once
// What the autoplay player sees of the tower, read through the game's public
// fields, and where it should turn it.
//
// Angles are degrees about the tower axis in the world, atan2(z, x): 0 along
// +X, 90 along +Z. The ball never leaves x = 0, z = -1.5, angle 270. Turning
// the tower by t degrees adds t to the angle of everything on it.
#include <optional>
#include <vector>

class TiaoRoad;
class TBall;

namespace autoplay {

// (-180, 180]
float WrapDegrees(float degrees);

// One ring as it stands now.
struct RingView {
    TiaoRoad* ring = nullptr;
    float y = 0;                 // height of the ring's pivot
    float frameAngle = 0;        // angle of the ring's own position 0
    std::vector<float> floor;    // centres of sectors holding a safe piece (a safe moving piece too)
    std::vector<float> deadly;   // centres of fixed deadly pieces
    std::optional<float> movingDeadly;  // centre of a deadly moving piece
    bool movingSafe = false;     // the last entry of `floor` swings
};

RingView Read(TiaoRoad& ring);
// Its frameAngle alone, read every frame: no lists made.
float FrameAngle(const TiaoRoad& ring);

// Rings standing now, from the top: into `rings` (emptied first), which a
// caller keeps from frame to frame for its room.
void StandingRings(std::vector<TiaoRoad*>& rings);
std::vector<TiaoRoad*> StandingRings();

// What lies under the ball's angle: a gap wide enough to fall through, a safe
// piece to bounce on, or something that ends the game (or clips an edge).
enum class Spot { Gap, Landing, Forbidden };
struct SpotCheck {
    Spot kind = Spot::Forbidden;
    float clearance = 0;  // gaps: degrees from the ball's edge to the nearest piece edge
};
SpotCheck Check(const RingView& ring, float angle);

// The turn that brings a gap under the ball within `maxTurn` degrees (when
// `wantGap`), the nearest safe spot otherwise (0 when the ball is already
// over one), or nothing when no spot of the ring is safe.
struct Aim {
    float turn = 0;
    Spot kind = Spot::Forbidden;
};
std::optional<Aim> ChooseAim(const RingView& ring, float ballAngle, float maxTurn, bool wantGap = true);

// The ball: where it is, how it moves and which ring it is over.
struct BallView {
    float y = 0, vy = 0, angle = 270;
    float radius = 0.3f;
};
BallView Read(const TBall& ball);

// The ring the ball will meet next: the highest one it is not yet below.
TiaoRoad* RingAhead(const std::vector<TiaoRoad*>& rings, const BallView& ball);
// True while the ball overlaps a ring's pieces in height: turning then could
// sweep a piece into its side.
bool InPieceBand(const TiaoRoad& ring, const BallView& ball);
// Seconds until the ball reaches the ring's pieces, falling under `gravity`
// (positive down); a large number when it never does.
float SecondsUntilBand(const TiaoRoad& ring, const BallView& ball, float gravity);

}  // namespace autoplay
