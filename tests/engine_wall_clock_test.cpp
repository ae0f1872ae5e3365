// The local wall clock: local dates read and written in one fixed form,
// and the run's clock moving with its frames, the time the game stands
// still, the skips of a script and the shifts that keep it on another clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "engine/wall_clock.h"
#include "support/probe.h"
#include "support/temp_dir.h"

namespace {

using engine::LocalDateTime;

// Local time in a zone with a fixed offset, whatever the machine's.
class InZone {
public:
  explicit InZone(const char* tz) : env_("TZ", std::string(tz)) { tzset(); }
  ~InZone() { tzset(); }

private:
  testing_support::ScopedEnv env_;
};

TEST(WallClock, ReadsAndWritesTheLocalDateAndTimeInOneFixedForm) {
  const InZone zone("UTC-1"); // one hour east of Greenwich
  const auto christmas = engine::parseLocalDateTime("2026-12-25T10:00:00");
  ASSERT_TRUE(christmas);
  EXPECT_EQ(*christmas, (LocalDateTime{2026, 12, 25, 10, 0, 0}));
  EXPECT_EQ(engine::epochOf(*christmas), 1798189200.0); // 09:00 UTC
  EXPECT_EQ(engine::localDateTime(1798189200.75), *christmas);
  EXPECT_EQ(engine::formatLocalDateTime(*christmas), "2026-12-25T10:00:00");
  EXPECT_EQ(engine::parseLocalDateTime("2024-02-29 23:59:59"),
            (LocalDateTime{2024, 2, 29, 23, 59, 59}));
}

TEST(WallClock, TakesNoTextThatIsNotAWholeDateAndTime) {
  for (const char* text :
       {"", "2026-12-25", "2026-12-25T10:00", "2026-12-25T10:00:00Z", "2026-13-01T00:00:00",
        "2025-02-29T00:00:00", "2026-12-25T24:00:00", "2026-12-25T10:60:00", "2026-12-25X10:00:00",
        "2026-1a-25T10:00:00", " 2026-12-25T10:00:0"})
    EXPECT_EQ(engine::parseLocalDateTime(text), std::nullopt) << text;
}

TEST(WallClock, TheRunsClockMovesWithEveryStepAndTheSkipsOfAScript) {
  engine::Runtime rt;
  auto owned = std::make_unique<engine::SteppedWallClock>(rt, 1000.0);
  engine::SteppedWallClock& clock = *owned;
  rt.services().wallClock = std::move(owned);
  EXPECT_EQ(clock.now(), 1000.0);
  testing_support::Journal journal;
  // Something moves: a frame's time is cut (at rest the game clock would
  // take the whole gap, see EngineRest).
  rt.create("o").add<testing_support::Probe>(journal, "o").animate = true;

  rt.frame(0.25f);
  rt.frame(2.0f); // cut for the game, whole for the clock
  EXPECT_EQ(rt.time(), 0.5);
  EXPECT_EQ(clock.now(), 1002.25);

  rt.passTime(5.0f); // the game stood still under an ad
  EXPECT_EQ(rt.time(), 0.5);
  EXPECT_EQ(clock.now(), 1007.25);

  clock.skip(86400);
  EXPECT_EQ(clock.now(), 87407.25);
  // Kept on another clock, the skips stay on top of it.
  EXPECT_EQ(clock.behind(1010.0), 2.75);
  clock.shift(clock.behind(1010.0));
  EXPECT_EQ(clock.now(), 1010.0 + 86400);
}

} // namespace
