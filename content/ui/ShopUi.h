#pragma once
// The ball shop panel of the tower scene (TUIShop), hidden at load, added
// as the last child of the interface canvas so it covers every other panel:
//   "ShopPanel"  backdrop, TUIShop, TiaoUIscale
//     "ShopTitle"  localized "shop"
//     "grid"       GridLayout, three columns of items
//     "back"       button, localized "back"
// The item template `shoupitem` is a button ("ShopItem") with the model
// holder "Item" (a UiModelAnchor) and a "Label" the shop writes.
//
// Models are meshes on layer 5, so a camera must draw them over the
// interface: BuildShopPanel adds "InterfaceCamera" (depth 1, clears depth
// only, sees layer 5 alone) and places the canvas in that camera's view, at a
// plane behind the models. The tower camera below it skips layer 5.
namespace kel {
class Scene;
class SceneObject;
}  // namespace kel
class TUIShop;

namespace content {

TUIShop* BuildShopPanel(kel::Scene& scene, kel::SceneObject* canvas);

}  // namespace content
