// The diagnostic log: lines reach the sink as written.
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

using testing::ElementsAre;
using testing_support::LogCapture;

// The log is enabled only while a sink is attached. LogCapture attaches one for the inner block,
// and at the block's end the log has to be disabled again.
TEST(EngineLog, LinesReachTheSinkAndNothingIsBuiltWithoutOne) {
  engine::Runtime rt;
  EXPECT_FALSE(rt.log().enabled());
  rt.log().line("lost ", 1); // no sink: dropped quietly
  {
    LogCapture log(rt.log());
    EXPECT_TRUE(rt.log().enabled());
    rt.log().write("plain");
    rt.log().line("Level ", 12, " won with ", 3, " stars");
    EXPECT_THAT(log.lines(), ElementsAre("plain", "Level 12 won with 3 stars"));
    EXPECT_TRUE(log.has({"Level 12", "stars"}));
    EXPECT_FALSE(log.has({"Level 13"}));
  }
  EXPECT_FALSE(rt.log().enabled());
}

TEST(EngineLog, NumbersAndFlagsAreWrittenInTheirShortestForm) {
  engine::Log sink;
  LogCapture log(sink);
  const std::string text = "text";
  const std::size_t count = 140;
  // Larger than 32 bits can hold, so a value cut down to int on the way would show.
  const std::int64_t big = 5'000'000'000;
  const unsigned small = 7;
  // Covers one argument of each kind the log takes here. 0.1f must read 0.1 and not its longer
  // double expansion, 3.0f loses its decimals, and flags are written True and False with a
  // capital.
  sink.line("int=", -3, " float=", 0.1f, " double=", 2.5, " whole=", 3.0f, " bool=", true, "/",
            false, " size=", count, " i64=", big, " u=", small, " ll=", 9LL, " str=", text,
            " sv=", std::string_view("v"));
  EXPECT_THAT(log.lines(), ElementsAre("int=-3 float=0.1 double=2.5 whole=3 bool=True/False "
                                       "size=140 i64=5000000000 u=7 ll=9 str=text sv=v"));
}

} // namespace
