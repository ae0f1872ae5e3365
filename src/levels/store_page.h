#pragma once
// The platform app store's page of the game, opened by the rate buttons.
#include "engine/runtime.h"

// Opens the page where the platform has one (Android, the Windows
// development environment) and answers true; elsewhere logs that there is
// none and answers false.
bool openStorePage(engine::Runtime& rt);
