#pragma once
// Draws a mesh with a shared material at its object's transform. The camera
// sees it when the object's `layer` is in the camera's culling mask.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace kel {

class MeshRenderer : public Behaviour {
public:
    MeshRef mesh;
    std::shared_ptr<Material> material;  // shared: recolouring it recolours every user
};

}  // namespace kel
