/*
 * Defines the one shared object behind each event that raisers and listeners use.
 */
#include "src/game/GameEvents.h"

kel::Action<> GameEvents::Started;
kel::Action<> GameEvents::Over;
kel::Action<> GameEvents::Revived;
kel::Action<> GameEvents::ScoreChanged;
kel::Action<> GameEvents::WentHome;
kel::Action<> GameEvents::LeveledUp;
