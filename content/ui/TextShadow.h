#pragma once
// A soft drop shadow under a light label that stands over the tower, so it
// reads on light colour sets as well as dark ones: a second label a little
// below and to the right, made first so it lies underneath, that copies the
// label's text, size and alignment whenever the text changes.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
class Text;
}  // namespace kel

namespace content {

class TextShadow final : public kel::Behaviour {
public:
    kel::Text* label = nullptr;   // the label it follows
    kel::Text* shadow = nullptr;  // on this behaviour's object

private:
    void LateUpdate() override;
};

// The shadow's object, `name` + "Shadow", placed as the label will be (call
// before making the label under the same parent), then FollowAsShadow.
kel::Text* ShadowBefore(kel::SceneObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size);
void FollowAsShadow(kel::Text* label, kel::Text* shadow);

}  // namespace content
