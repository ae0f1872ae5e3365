// Time in the runtime: the frame clock and fixed step, delayed calls,
// timed sequences and tweens.
#include "engine/runtime.h"
#include "support/probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Journal;
using testing_support::only;
using testing_support::Probe;

// Sixty of these make one second, which is 50 fixed steps of 0.02 s.
constexpr float kDt = 1.0f / 60.0f;

// ---- Clock and fixed step --------------------------------------------------

struct ClockCase {
  const char* name;
  float dt;
  int frames;
  float maxDeltaTime;
  // Total over the whole run: the capped frame times added up, divided by 0.02 and rounded down.
  int fixedSteps;
  float reportedDt; // what update() sees
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class EngineClock : public testing::TestWithParam<ClockCase> {};

TEST_P(EngineClock, FixedStepsComeFromTheAccumulatedFrameTime) {
  const ClockCase& c = GetParam();
  engine::Runtime rt;
  rt.setMaxDeltaTime(c.maxDeltaTime);
  Journal journal;
  Probe& p = rt.create("o").add<Probe>(journal, "o");
  p.animate = true; // never at rest: every frame's time is cut (see EngineRest)
  for (int i = 0; i < c.frames; ++i) rt.frame(c.dt);
  EXPECT_EQ(p.fixedSteps, c.fixedSteps);
  EXPECT_FLOAT_EQ(p.lastDt, c.reportedDt);
  EXPECT_FLOAT_EQ(rt.deltaTime(), c.reportedDt);
  // The clock advances by the capped time, not by the time passed in; the tolerance is for float
  // rounding.
  EXPECT_NEAR(rt.time(), c.frames * static_cast<double>(c.reportedDt), 1e-5);
  EXPECT_EQ(rt.frameCount(), c.frames);
  EXPECT_GE(rt.interpolationAlpha(), 0.0f);
  // The alpha is the share of a step still owed. Reaching 1 would mean that a whole step was due
  // and not run.
  EXPECT_LT(rt.interpolationAlpha(), 1.0f);
}

// Steps count on the capped time and remainders carry over. One stall of 1 s cut to 0.25 s gives
// 12.5, so 12 steps; four such frames give 50 and not 48, because the halves are kept. Three
// frames of 0.01 s make one step with 0.01 s left.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineClock,
    testing::Values(ClockCase{"sixtyFps", kDt, 60, 0.25f, 50, kDt},
                    ClockCase{"oneStepPerFrame", 0.02f, 10, 0.25f, 10, 0.02f},
                    ClockCase{"shortFramesAccumulate", 0.01f, 3, 0.25f, 1, 0.01f},
                    ClockCase{"stallIsCapped", 1.0f, 1, 0.25f, 12, 0.25f},
                    ClockCase{"lowerCap", 1.0f, 1, 0.1f, 5, 0.1f},
                    ClockCase{"capOverSeveralFrames", 0.5f, 4, 0.25f, 50, 0.25f},
                    ClockCase{"zeroFrame", 0.0f, 5, 0.25f, 0, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineClockSettings, FixedHooksSeeTheFixedStepAndTheTargetFrameRateIsKept) {
  engine::Runtime rt;
  EXPECT_FLOAT_EQ(rt.fixedDeltaTime(), 0.02f);
  float seen = 0;
  Journal journal;
  rt.create("o").add<Probe>(journal, "o").onFixed = [&](Probe& p) {
    seen = p.rt().fixedDeltaTime();
  };
  // Long enough for two fixed steps, though the frame's own delta is 0.05; the hook must see the
  // step.
  rt.frame(0.05f);
  EXPECT_FLOAT_EQ(seen, 0.02f);
  rt.setTargetFrameRate(30);
  EXPECT_EQ(rt.targetFrameRate(), 30);
}

TEST(EngineClockSettings, RunAdvancesByWholeFramesAndStopsForAZeroFrameTime) {
  engine::Runtime rt;
  rt.run(1.0f);
  EXPECT_EQ(rt.frameCount(), 60);
  // Adds 0.5 / 0.1 = 5 frames to the 60 already counted.
  rt.run(0.5f, 0.1f);
  EXPECT_EQ(rt.frameCount(), 65);
  rt.run(1.0f, 0.0f); // no time would ever pass
  EXPECT_EQ(rt.frameCount(), 65);
}

// ---- Delayed calls ---------------------------------------------------------

class Caller : public engine::BehaviourOf<Caller> {
public:
  explicit Caller(Journal& j) : journal_(&j) {}
  // Each entry carries the frame number, so the tests can check when a call ran as well as in
  // which order.
  void A() { journal_->push_back("A@" + std::to_string(rt().frameCount())); }
  void B() { journal_->push_back("B@" + std::to_string(rt().frameCount())); }
  // Schedules A with no delay from within a delayed call.
  void Chain() {
    journal_->push_back("Chain@" + std::to_string(rt().frameCount()));
    invoke(&Caller::A, 0.0f);
  }

private:
  Journal* journal_;
};

class EngineDelayedCalls : public testing::Test {
protected:
  // Makes a new object on every call, so a test that needs one caller twice must keep the
  // reference.
  Caller& caller() { return rt.create("caller").add<Caller>(journal); }
  // Frames of 0.1 s: frame n ends at time n / 10.
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(0.1f);
  }
  engine::Runtime rt;
  Journal journal;
};

TEST_F(EngineDelayedCalls, RunOnceDueInOrderOfDueTimeAndPendingCallsOfOneOperationAllRun) {
  Caller& c = caller();
  // Asked for in a different order than they fall due, so running them in the order of the
  // requests would show.
  c.invoke(&Caller::B, 0.3f);
  c.invoke(&Caller::A, 0.25f);
  c.invoke(&Caller::A, 0.05f);
  c.invoke(&Caller::A, 0.05f); // a second pending call of the same operation
  frames(1);
  EXPECT_THAT(journal, ElementsAre("A@1", "A@1"));
  // This frame has to end past 0.3 s, the later of the two due times.
  rt.frame(0.5f); // one long frame: both remaining calls are due, earlier first
  EXPECT_THAT(journal, ElementsAre("A@1", "A@1", "A@2", "B@2"));
  frames(10);
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(EngineDelayedCalls, CallsDueAtTheSameTimeRunInTheOrderTheyWereMade) {
  Caller& c = caller();
  // B, A, B rather than a plain pair: grouping calls by operation, or a sort that does not keep
  // equal times in order, would change the result.
  c.invoke(&Caller::B, 0.05f);
  c.invoke(&Caller::A, 0.05f);
  c.invoke(&Caller::B, 0.05f);
  frames(1);
  EXPECT_THAT(journal, ElementsAre("B@1", "A@1", "B@1"));
}

TEST_F(EngineDelayedCalls, ACallWithNoDelayMadeWhileCallsRunWaitsForTheNextFrame) {
  // Chain asks for A with no delay while the calls of frame 1 are being run. Were A taken up at
  // once, an operation that keeps calling itself this way would never let the frame end.
  caller().invoke(&Caller::Chain, 0.0f);
  frames(1);
  EXPECT_THAT(journal, ElementsAre("Chain@1"));
  frames(1);
  EXPECT_THAT(journal, ElementsAre("Chain@1", "A@2"));
}

TEST_F(EngineDelayedCalls, RepeatingCallsKeepTheirPeriod) {
  // The first number is the delay to the first call, the second the period. The call due at 0.45
  // runs in frame 5, which ends at 0.5; the one after 1.05 would be due at 1.35, past the twelve
  // frames.
  caller().invokeRepeating(&Caller::A, 0.15f, 0.3f);
  frames(12); // due at 0.15, 0.45, 0.75, 1.05
  EXPECT_THAT(journal, ElementsAre("A@2", "A@5", "A@8", "A@11"));
}

TEST_F(EngineDelayedCalls, CallsEndWithTheirObjectAndAreNeverCancelledOtherwise) {
  Caller& doomed = caller();
  doomed.invoke(&Caller::A, 0.45f);
  // Due at 0.05, 0.15 and 0.25, so it runs in frames 1 to 3. The removal is asked for after frame
  // 2, and the object still gets its call in frame 3. Its A, due at 0.45, is dropped.
  doomed.invokeRepeating(&Caller::B, 0.05f, 0.1f);
  Caller& hidden = caller();
  hidden.invoke(&Caller::A, 0.35f);
  hidden.gameObject().setActive(false);
  frames(2);
  doomed.gameObject().destroy(); // takes effect at the end of frame 3
  frames(10);
  // Hiding cancels nothing.
  EXPECT_THAT(journal, ElementsAre("B@1", "B@2", "B@3", "A@4"));
}

TEST_F(EngineDelayedCalls, CallsEndWithTheirScene) {
  rt.addScene("Game", [this](engine::Runtime& r) {
    r.create("c").add<Caller>(journal).invokeRepeating(&Caller::A, 0.05f, 0.1f);
  });
  rt.addScene("Map", [](engine::Runtime&) {});
  rt.loadSceneNow("Game");
  frames(2);
  rt.loadSceneNow("Map");
  // Frames enough for three more calls, had the repeating one outlived its scene.
  frames(3);
  EXPECT_THAT(journal, ElementsAre("A@1", "A@2"));
}

TEST(EngineSceneClock, ANewSceneOwesNoPhysicsTimeWhateverCameBefore) {
  // However many frames the screen before lasted, the steps of the next
  // scene fall on the same frames as in a run that starts with it.
  auto stepsPerFrame = [](int framesBefore) {
    engine::Runtime rt;
    Journal journal;
    rt.addScene("Map", [](engine::Runtime&) {});
    rt.addScene("Game", [&journal](engine::Runtime& r) { r.create("o").add<Probe>(journal, "o"); });
    rt.loadSceneNow("Map");
    for (int i = 0; i < framesBefore; ++i) rt.frame(kDt);
    // The frames before leave part of a step over: one frame leaves about 0.0167 s, two about
    // 0.0133 s. Carried into the new scene, the 0.0167 s would cause a step in its first frame,
    // where a fresh run has none.
    rt.loadSceneNow("Game");
    std::vector<int> steps;
    Probe* p = rt.findAll<Probe>().front();
    for (int i = 0; i < 12; ++i) {
      // fixedSteps is a running total, so the difference gives the steps of this frame alone.
      const int before = p->fixedSteps;
      rt.frame(kDt);
      steps.push_back(p->fixedSteps - before);
    }
    return steps;
  };
  const std::vector<int> fresh = stepsPerFrame(0);
  for (int before : {1, 2, 5, 181}) EXPECT_EQ(stepsPerFrame(before), fresh) << before;
}

// ---- Timed sequences ---------------------------------------------------------

// Counts its own destruction: a sequence frame dropped with its object
// destroys its locals.
struct Sentinel {
  // Not copyable, so one coroutine frame adds exactly one to the count. The int must outlive the
  // sequence.
  explicit Sentinel(int& gone) : gone_(&gone) {}
  Sentinel(const Sentinel&) = delete;
  ~Sentinel() { ++*gone_; }
  int* gone_;
};

// The vector is taken by value so that it is kept in the coroutine frame; a reference to the
// caller's temporary would dangle after the first wait. The probe and the counter are references
// and must outlive the sequence.
engine::Sequence waits(Probe& p, std::vector<float> seconds, int& gone) {
  Sentinel s(gone);
  for (float w : seconds) {
    // Cuts the six decimals of to_string to three: "0.100000" becomes "0.100".
    p.note("wait " + std::to_string(p.rt().time()).substr(0, 5));
    co_await engine::Wait{w};
  }
  p.note("done " + std::to_string(p.rt().time()).substr(0, 5));
}

class EngineSequences : public testing::Test {
protected:
  Probe& probe() { return rt.create("s").add<Probe>(journal, "s"); }
  engine::Runtime rt;
  Journal journal;
  int gone = 0;
};

TEST_F(EngineSequences, AWaitOfZeroResumesNextFrameAndAWaitOfSecondsAfterThatTime) {
  Probe& p = probe();
  p.onUpdate = [&](Probe& self) {
    // The body runs at once up to its first wait, hence the entry at 0.100. The zero waits resume
    // at 0.2 and 0.3; 0.25 s from 0.3 is 0.55, reached in the frame that ends at 0.6; 0.05 s more
    // is 0.65, reached at 0.7.
    if (self.updates == 1) self.startSequence(waits(self, {0.0f, 0.0f, 0.25f, 0.05f}, gone));
  };
  for (int i = 0; i < 10; ++i) rt.frame(0.1f);
  EXPECT_THAT(only(journal, "s.wait"),
              ElementsAre("1 s.wait 0.100", "2 s.wait 0.200", "3 s.wait 0.300", "6 s.wait 0.600"));
  EXPECT_THAT(only(journal, "s.done"), ElementsAre("7 s.done 0.700"));
  EXPECT_EQ(gone, 1);
}

TEST_F(EngineSequences, ASequenceResumesOnTheFirstFrameItsWaitHasPassed) {
  Probe& p = probe();
  p.startSequence(waits(p, {0.5f}, gone));
  // Stops after 29 frames, at about 0.483 s. The next run adds the thirtieth, and rounding in the
  // summed time must not push the resume to frame 31.
  rt.run(0.49f);
  EXPECT_THAT(only(journal, "done"), IsEmpty());
  rt.run(1.0f / 60.0f);
  EXPECT_THAT(only(journal, "done"), ElementsAre("30 s.done 0.500"));
}

TEST_F(EngineSequences, ASequenceEndsWithItsObject) {
  Probe& p = probe();
  p.startSequence(waits(p, {0.3f, 0.3f}, gone));
  rt.frame(0.1f);
  p.gameObject().destroy();
  // destroy() only marks the object, so its sequence and the locals in it are still there until
  // the frame ends.
  EXPECT_EQ(gone, 0);
  rt.frame(0.1f);
  rt.frame(0.5f);
  EXPECT_THAT(only(journal, "done"), IsEmpty());
  EXPECT_EQ(gone, 1);
}

TEST_F(EngineSequences, SequencesStartedFromASequenceRunToo) {
  Probe& p = probe();
  auto inner = [](Probe& me) -> engine::Sequence {
    co_await engine::NextFrame{};
    me.note("inner");
  };
  // Captures inner by reference, so the closure itself must still exist when the coroutine
  // resumes. Being a named local of the test, it does; a temporary lambda would not.
  auto outer = [&](Probe& me) -> engine::Sequence {
    co_await engine::NextFrame{};
    // The runtime is going through its sequences when this runs, so adding forty may move the list
    // in memory. The sequences must all survive that and first resume in the next frame.
    for (int i = 0; i < 40; ++i) me.startSequence(inner(me)); // grows the list while it runs
    me.note("outer");
  };
  p.startSequence(outer(p));
  rt.frame(kDt);
  EXPECT_THAT(only(journal, "inner"), IsEmpty());
  rt.frame(kDt);
  EXPECT_EQ(only(journal, "1 s.outer").size(), 1u);
  EXPECT_EQ(only(journal, "2 s.inner").size(), 40u);
}

// ---- Rest --------------------------------------------------------------------

class EngineRest : public testing::Test {
protected:
  EngineRest() {
    rt.frame(kDt); // the start-up of `p`
  }
  engine::Runtime rt;
  Journal journal;
  // Declared after rt and journal because its initialiser uses both, and members are initialised
  // in that order. The constructor body runs last, so its frame already has the probe to start.
  Probe& p = rt.create("p").add<Probe>(journal, "p");
  int gone = 0;
};

engine::Sequence nextFrameThenWait(float seconds) {
  co_await engine::NextFrame{};
  co_await engine::Wait{seconds};
}

TEST_F(EngineRest, WhatKeepsTheRuntimeFromResting) {
  // Static, so that a lambda without captures can name it and it outlives the runtime of each
  // case.
  static Journal sink;
  struct Case {
    const char* what;
    std::function<void(engine::Runtime&, Probe&)> make;
  };
  const Case cases[] = {
      {"an animating behaviour", [](engine::Runtime&, Probe& q) { q.animate = true; }},
      {"a running tween",
       [](engine::Runtime& r, Probe& q) {
         r.tweens().scale(q.gameObject(), {2, 2, 2}, 1);
       }},
      {"a sequence resuming next frame",
       [](engine::Runtime&, Probe& q) { q.startSequence(nextFrameThenWait(5)); }},
      {"a behaviour waiting for its start",
       [](engine::Runtime& r, Probe&) { r.create("new").add<Probe>(sink, "new"); }},
      {"a removal waiting for the end of the frame",
       [](engine::Runtime&, Probe& q) { q.gameObject().destroy(); }},
      {"a scene change asked for", [](engine::Runtime& r, Probe&) { r.loadScene("Elsewhere"); }},
      {"a moving body",
       [](engine::Runtime& r, Probe&) {
         GameObject& b = r.create("ball");
         b.addBody(engine::BodyType::Kinematic).setVelocity({1, 0});
         b.addCollider(engine::Collider::circle(0.1f));
         // The frame lets the motion take effect first: a body that is still moving afterwards
         // must keep the runtime awake.
         r.frame(kDt);
       }},
      {"a finger down",
       [](engine::Runtime& r, Probe&) {
         dynamic_cast<engine::ScriptedInput*>(r.inputSource())->now().down(0, {5, 5});
         r.frame(kDt);
       }},
  };
  for (const Case& c : cases) {
    // A new runtime for each case, so that what one case leaves behind cannot hide that the next
    // has no effect.
    engine::Runtime r;
    Journal j;
    Probe& q = r.create("q").add<Probe>(j, "q");
    // Uses up q's start, which would itself keep the runtime from resting. The check that follows
    // then ties any change to the case alone.
    r.frame(kDt);
    EXPECT_TRUE(r.resting()) << c.what;
    c.make(r, q);
    EXPECT_FALSE(r.resting()) << c.what;
  }
}

TEST_F(EngineRest, DueInIsTheNextDelayedCallSequenceOrServiceEvent) {
  EXPECT_TRUE(rt.resting());
  EXPECT_EQ(rt.dueIn(), std::numeric_limits<double>::infinity());
  // Each thing added from here on is due sooner than the last, 3 s, then 2 s, then 0.5 s, so
  // dueIn() has to give the smallest, not the first or the latest added.
  p.invoke(&Probe::Call, 3.0f);
  EXPECT_NEAR(rt.dueIn(), 3.0, 1e-6);
  p.startSequence(waits(p, {2.0f}, gone));
  EXPECT_NEAR(rt.dueIn(), 2.0, 1e-6);
  rt.setServiceWake([] { return 0.5; });
  EXPECT_NEAR(rt.dueIn(), 0.5, 1e-6);
  EXPECT_TRUE(rt.resting()); // waiting is resting
}

TEST_F(EngineRest, AFrameAfterRestPutsTheWholeGapOnTheClockAndRunsWhatFellDue) {
  p.invoke(&Probe::Call, 3.0f);
  p.startSequence(waits(p, {2.0f}, gone));
  const double before = rt.time();
  // Taken from rest, the full ten seconds go on the clock, so the call at 3 s and the wait of 2 s
  // are both over and run once each in this frame. What behaviours see as delta time is still
  // capped.
  rt.frame(10.0f); // the window slept ten seconds
  EXPECT_NEAR(rt.time(), before + 10.0, 1e-5);
  EXPECT_FLOAT_EQ(rt.deltaTime(), rt.maxDeltaTime()); // the frame itself is cut
  EXPECT_EQ(only(journal, "p.call").size(), 1u);
  EXPECT_EQ(only(journal, "p.done").size(), 1u);

  // Not at rest: a stall is cut as ever.
  p.animate = true;
  const double busy = rt.time();
  // The same gap while something animates adds just maxDeltaTime to the clock. This is why
  // EngineClock sets animate before it checks the cap.
  rt.frame(10.0f);
  EXPECT_NEAR(rt.time(), busy + rt.maxDeltaTime(), 1e-5);
}

// ---- Tweens ----------------------------------------------------------------

struct TweenCase {
  // The functions are plain pointers, which lambdas without captures convert to. The float belongs
  // to the test and matters to the "value" case; the others read the object.
  const char* name;
  // Starts a tween of 1 s with linear easing on `o`.
  engine::TweenBuilder (*start)(engine::Tweens&, GameObject&, float& value);
  // Reads the tweened quantity.
  float (*read)(const GameObject&, float value);
  float from, to;
};

void PrintTo(const TweenCase& c, std::ostream* os) { *os << c.name; }

class EngineTween : public testing::TestWithParam<TweenCase> {};

TEST_P(EngineTween, ReachesTheEndValueAndCallsBackOnce) {
  const TweenCase& c = GetParam();
  engine::Runtime rt;
  GameObject& o = rt.create("o");
  o.setLocalScale({1, 1, 1});
  // Scale and position start at 1 because that is the from of the cases that read the object.
  o.setLocalPosition({1, 1, 0});
  float value = c.from;
  int done = 0;
  c.start(rt.tweens(), o, value).ease(engine::Ease::Linear).onComplete([&] { ++done; });
  EXPECT_EQ(rt.tweens().runningOn(o), 1);
  // Ten frames of 0.05 s, half the tween. With linear easing the value is the mean of the ends:
  // for 1 to -3 it is -1.
  rt.run(0.5f, 0.05f);
  EXPECT_NEAR(c.read(o, value), (c.from + c.to) / 2, 1e-4f);
  EXPECT_EQ(done, 0);
  // Goes on to 1.1 s, past the end, so the value must stop exactly at its target and not
  // overshoot.
  rt.run(0.6f, 0.05f);
  EXPECT_FLOAT_EQ(c.read(o, value), c.to);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(rt.tweens().runningOn(o), 0);
  rt.run(1.0f, 0.05f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(c.read(o, value), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineTween,
    testing::Values(
        TweenCase{"scale",
                  [](engine::Tweens& t, GameObject& o, float&) {
                    return t.scale(o, {3, 3, 3}, 1);
                  },
                  [](const GameObject& o, float) { return o.localScale().y; }, 1, 3},
        TweenCase{"position",
                  [](engine::Tweens& t, GameObject& o, float&) {
                    return t.position(o, {1, -3, 0}, 1);
                  },
                  [](const GameObject& o, float) { return o.localPosition().y; }, 1, -3},
        TweenCase{"localY",
                  [](engine::Tweens& t, GameObject& o, float&) { return t.localY(o, 5, 1); },
                  [](const GameObject& o, float) { return o.localPosition().y; }, 1, 5},
        TweenCase{"value",
                  [](engine::Tweens& t, GameObject& o, float& v) {
                    // The setter keeps a reference to the test's variable, which outlives the
                    // runtime's use of it.
                    return t.value(o, 0, 0.8f, 1, [&v](float x) { v = x; });
                  },
                  [](const GameObject&, float v) { return v; }, 0, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

class EngineTweens : public testing::Test {
protected:
  engine::Runtime rt;
  GameObject& o = rt.create("o");
};

TEST_F(EngineTweens, ADelayedTweenStartsFromWhereItsTargetIsWhenTheDelayEnds) {
  rt.tweens().localY(o, 2, 0.5f).delay(0.5f).ease(engine::Ease::Linear);
  rt.run(0.4f, 0.1f);
  // The tween must read its start once the delay is over. Half of the way from 1 to 2 is the 1.5
  // expected below; a start of 0 taken at the call would give 1.
  o.setLocalPosition({0, 1, 0}); // moved during the delay
  rt.run(0.1f, 0.1f);
  EXPECT_FLOAT_EQ(o.localPosition().y, 1);
  rt.run(0.25f, 0.05f);
  EXPECT_NEAR(o.localPosition().y, 1.5f, 1e-4f);
  // The other coordinates are left alone.
  EXPECT_FLOAT_EQ(o.localPosition().x, 0);
}

TEST_F(EngineTweens, TheDefaultCurveIsQuadraticOut) {
  rt.tweens().localY(o, 1, 1);
  rt.run(0.5f, 0.05f);
  // At half time the curve gives 1 - 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(o.localPosition().y, 0.75f, 1e-4f);
}

TEST_F(EngineTweens, ATweenDiesWithItsTargetWithoutItsCallback) {
  int done = 0;
  rt.tweens().scale(o, {2, 2, 2}, 1).onComplete([&] { ++done; });
  rt.tweens().value(o, 0, 1, 1, [](float) {}).onComplete([&] { ++done; });
  rt.run(0.5f);
  o.destroy();
  // The removal takes effect at the end of this frame. Both tweens must go with the object,
  // including the value tween, which changes nothing on it.
  rt.frame(kDt);
  rt.run(1.0f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(rt.tweens().active(), 0u);
}

TEST_F(EngineTweens, ACallbackCanChainTheNextTween) {
  int done = 0;
  rt.tweens().scale(o, {2, 2, 2}, 0.2f).onComplete([&] {
    ++done;
    // Starts a tween from inside the callback of another, while the tweens are being advanced, and
    // on the same object. It must neither be lost nor be ended together with the first.
    rt.tweens().scale(o, {1, 1, 1}, 0.2f).onComplete([&] { ++done; });
  });
  rt.run(0.25f, 0.05f);
  EXPECT_EQ(done, 1);
  // The clock reaches 0.55 s; the second tween began at about 0.2 s and lasts 0.2 s, so it is
  // over.
  rt.run(0.3f, 0.05f);
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(o.localScale().x, 1);
}

struct EaseCase {
  engine::Ease curve;
  float atHalf;
};

void PrintTo(const EaseCase& c, std::ostream* os) { *os << "curve " << static_cast<int>(c.curve); }

class EngineEase : public testing::TestWithParam<EaseCase> {};

TEST_P(EngineEase, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  const EaseCase& c = GetParam();
  EXPECT_FLOAT_EQ(engine::ease(c.curve, 0), 0);
  EXPECT_FLOAT_EQ(engine::ease(c.curve, 1), 1);
  EXPECT_NEAR(engine::ease(c.curve, 0.5f), c.atHalf, 1e-5f);
  // Out of range times clamp to the ends.
  EXPECT_FLOAT_EQ(engine::ease(c.curve, -0.5f), 0);
  EXPECT_FLOAT_EQ(engine::ease(c.curve, 1.5f), 1);
  // Just inside the ends the curve is near them: no jump at either end.
  EXPECT_NEAR(engine::ease(c.curve, 1e-4f), 0, 2e-3f);
  // The tolerance leaves room for the slope of the curves: InQuad is at about 0.9998 here. A jump
  // at the end would be far larger.
  EXPECT_NEAR(engine::ease(c.curve, 1 - 1e-4f), 1, 2e-3f);
}

// The two bounce curves mirror each other: InBounce at half is 1 - 0.765625 = 0.234375. The
// quadratic pair does the same with 0.25 and 0.75.
INSTANTIATE_TEST_SUITE_P(Engine, EngineEase,
                         testing::Values(EaseCase{engine::Ease::Linear, 0.5f},
                                         EaseCase{engine::Ease::InQuad, 0.25f},
                                         EaseCase{engine::Ease::OutQuad, 0.75f},
                                         EaseCase{engine::Ease::InOutQuad, 0.5f},
                                         EaseCase{engine::Ease::InBounce, 0.234375f},
                                         EaseCase{engine::Ease::OutBounce, 0.765625f}));

} // namespace
