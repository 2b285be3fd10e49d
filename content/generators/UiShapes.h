#pragma once
// White pictures of round shapes for the interface, drawn once with soft
// (anti-aliased) edges and tinted by the image's colour: the disc of the
// round buttons and badges, the countdown ring, the rounded face of the
// wide buttons, the frame round the shop's ball in use, the shop's bag and
// the wide buttons' icons.
#include <memory>

#include <glm/glm.hpp>

namespace kel {
struct Sprite;
}

namespace content {

const std::shared_ptr<kel::Sprite>& Disc();
const std::shared_ptr<kel::Sprite>& Ring();  // a disc with the inner 80 % cut out

// A rect of `size` canvas units with corners of `radius` units (by default a
// third of its height), drawn at 1.5 pixels a unit (a 1080-wide screen's
// scale) so it stays sharp there. One picture per shape, shared by all of it.
std::shared_ptr<kel::Sprite> RoundedFace(glm::vec2 size, float radius = -1);
// The rim of that rect, `width` units wide, inside its edge.
std::shared_ptr<kel::Sprite> RoundedFrame(glm::vec2 size, float radius, float width);

// A shopping bag: a body with rounded corners, wider at the bottom, and a
// handle arching over its top.
const std::shared_ptr<kel::Sprite>& Bag();

// The wide buttons' icons: a play triangle pointing right (go on), a house
// (home), an arrow pointing left (back).
enum class ButtonIcon { Play, Home, Back };
const std::shared_ptr<kel::Sprite>& IconShape(ButtonIcon icon);

}  // namespace content
