#pragma once
// The levels the game has: Levels/1 to Levels/N, where N is the number of
// level files it ships (resources are counted per folder). This is the one
// place the game learns the number of its last level; the level to play
// next is read against it.
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/store.h"

namespace levels {

// The number of the last level: how many level files there are.
int lastLevel(const engine::Resources& resources);

// Why the level files cannot all be played, or nothing: no level file at
// all, or a number from 1 to lastLevel() without its file (a gap, or a
// file in the folder that is not a level). Checked once at start-up, so
// that a broken set of files is said plainly instead of failing later.
std::optional<std::string> levelFilesProblem(const engine::Resources& resources);

// "CurrentLevel" as the level to play: an absent (0) value is level 1; one
// outside 1..last reads as the nearest level there is, with a log line. The
// stored value is left as it is. Read it with the log where the game acts
// on it (a scene opening, a win); what reads it again and again (the bot
// looking at the map) takes the quiet form, so the log says it once.
int currentLevel(const engine::Store& store, int last, const engine::Log& log);
int currentLevel(const engine::Store& store, int last);

} // namespace levels
