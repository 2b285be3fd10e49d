#pragma once
// The tower scene's feedback on play events: the smash's shatter, flash and
// shake, the death's splat and shake, the "+N" and score pop of a ring passed.
// Build after the camera and the interface.
namespace kel {
class Camera;
class Scene;
class SceneObject;
}  // namespace kel

namespace content {

void BuildEffects(kel::Scene& scene, kel::Camera& camera, kel::SceneObject& interfaceCanvas);

}  // namespace content
