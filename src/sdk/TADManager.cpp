/*
 * Publishes the newest manager as Instance; a late OnDestroy of an older one leaves it alone.
 */
#include "src/sdk/TADManager.h"

TADManager* TADManager::Instance = nullptr;

void TADManager::OnCreate() { Instance = this; }

void TADManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
