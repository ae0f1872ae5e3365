#pragma once
// The text form of "bonusday", the local date and time from which the next
// daily bonus may be claimed. It is written in one fixed form that reads
// the same whatever the device's language and date format:
// "2026-12-25 14:03:00". Texts written by earlier versions in the device's
// own culture ("12/31/2026 11:59:59 PM", "31/12/2026 23:59:59",
// "31.12.2026 23:59:59", ...) are still read.
#include <optional>
#include <string>
#include <string_view>

#include "engine/wall_clock.h"

std::string formatBonusDay(const engine::LocalDateTime& at);

// The date and time of a stored text, or nothing when it cannot be read
// as one (a day the calendar does not have included).
std::optional<engine::LocalDateTime> parseBonusDay(std::string_view text);
