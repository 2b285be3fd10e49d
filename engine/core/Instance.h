#pragma once
// The one way to reach a game singleton: a behaviour with `static T* Instance`,
// set in its OnCreate and cleared in its OnDestroy.
//
//   if (auto* ui = kel::InstanceOf<UIManager>()) ui->GameOver();
//
// InstanceOf<T>() is T::Instance, or null while none is alive; the first time a
// type is found missing it says so in one info line ("UIManager: none is
// loaded; what needs it is skipped"), so a scene built without it (a test,
// the tower without the boot scene) runs on and names what it lacks once.
// Callers always check the pointer. A wait for one to come (a driver polling
// while the game boots) asks IsLoaded<T>(), which says nothing.
// Frame thread only, like the scene graph.
#include <typeinfo>

namespace kel {

namespace instance_internal {
// Writes the line for a missing type unless it was written before.
void SayMissing(const std::type_info& type);
}  // namespace instance_internal

template <class T>
T* InstanceOf() {
    T* instance = T::Instance;
    if (!instance) instance_internal::SayMissing(typeid(T));
    return instance;
}

template <class T>
bool IsLoaded() {
    return T::Instance != nullptr;
}

}  // namespace kel
