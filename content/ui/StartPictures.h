#pragma once
// The start panel's title and start hint as pictures in the player's
// language. AddStartPictures finds the panel's pieces that hold the "Title"
// and "StartHint" labels (a label, or the plate it sits on) and, wherever the
// generated pictures were registered (GeneratedAssets.h), centres a picture
// on each: its own picture is the English one, which TiaoLocalizationImage
// swaps for the current language's copy. The label stays, localized, under
// it but drawn clear, so the words show once. Without the pictures the
// labels show as they are. The hint's piece bobs gently (TiaoUIMoveTo).
namespace kel {
class SceneObject;
}

namespace content {

void AddStartPictures(kel::SceneObject* startPanel);

}  // namespace content
