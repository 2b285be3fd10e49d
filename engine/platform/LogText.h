#pragma once
// The platform's files reach OneLineForLog here; it lives in the core.
#include "engine/core/LogText.h"
