// The two start-up moments of a behaviour, the frame order, and scene
// changes (at once, at the end of a frame, in the background, kept objects).
#include "engine/runtime.h"
#include "support/log_capture.h"
#include "support/probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::ObjRef;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Journal;
using testing_support::only;
using testing_support::Probe;

constexpr float kDt = 1.0f / 60.0f;

class EngineStartup : public testing::Test {
protected:
  // Without a label the probe takes its object's name. Journal entries read "frame label.event",
  // and a copy spawned from a template writes under the template's label.
  Probe& probe(GameObject& o, std::string label = {}) {
    return o.add<Probe>(journal, label.empty() ? o.name() : label);
  }
  engine::Runtime rt;
  Journal journal;
};

// ---- Objects of a loaded scene -------------------------------------------

TEST_F(EngineStartup, ASceneWakesOnceAllItsObjectsExistAndStartsBeforeTheFirstUpdate) {
  bool sawLater = false;
  rt.addScene("Game", [&](engine::Runtime& r) {
    GameObject& first = r.create("first");
    // The hook is set after the probe was added, which works because waking is held back until the
    // scene builder has returned. Outside a builder a behaviour wakes inside add(), too early for
    // a hook set this way.
    probe(first).onAwake = [&](Probe&) {
      sawLater = r.find("last") != nullptr && r.findOneWithTag("Last") != nullptr;
    };
    probe(r.create("middle"));
    GameObject& last = r.create("last");
    last.setTag("Last");
    probe(last);
    journal.push_back("built");
  });
  rt.loadSceneNow("Game");
  EXPECT_TRUE(sawLater);
  // Exactly one fixed step long, so each probe gets one fixed entry. The order below goes phase by
  // phase over all objects, not object by object.
  rt.frame(0.02f);
  EXPECT_THAT(journal,
              ElementsAre("built", "0 first.awake", "0 middle.awake", "0 last.awake",
                          "1 first.start", "1 middle.start", "1 last.start", "1 first.fixed",
                          "1 middle.fixed", "1 last.fixed", "1 first.update", "1 middle.update",
                          "1 last.update", "1 first.late", "1 middle.late", "1 last.late"));
}

TEST_F(EngineStartup, ASpawnInAnAwakeWakesTheCopyThereAndTheRestOfTheSceneAfterwards) {
  rt.addScene("Game", [&](engine::Runtime& r) {
    GameObject& tmpl = r.createTemplate("ball");
    probe(tmpl);
    GameObject& manager = r.create("manager");
    // Runs after the builder has returned. The captures refer to the runtime and the template
    // object, which live on, not to locals of the builder.
    probe(manager).onAwake = [&r, &tmpl](Probe& self) {
      r.spawn(tmpl, {0, 0});
      self.note("after-spawn");
    };
    probe(r.create("ui"));
  });
  rt.loadSceneNow("Game");
  // The template's own probe leaves no entry; the single ball.awake is the copy's, nested inside
  // the manager's awake before spawn() returns.
  EXPECT_THAT(journal, ElementsAre("0 manager.awake", "0 ball.awake", "0 manager.after-spawn",
                                   "0 ui.awake"));
}

TEST_F(EngineStartup, AnObjectRemovedBeforeItStartedNeverStarts) {
  rt.addScene("Game", [&](engine::Runtime& r) {
    // A second controller of a kind that must be unique removes itself.
    probe(r.create("duplicate")).onAwake = [](Probe& self) { self.gameObject().destroy(); };
    probe(r.create("other"));
  });
  rt.loadSceneNow("Game");
  rt.frame(kDt);
  // The filter takes every entry of the duplicate, so this also rules out an update or late call,
  // not just a start.
  EXPECT_THAT(only(journal, "duplicate"), ElementsAre("0 duplicate.awake"));
  EXPECT_THAT(only(journal, "other.start"), ElementsAre("1 other.start"));
}

// ---- Objects spawned later -------------------------------------------------

struct SpawnMoment {
  const char* name;
  // Hangs the spawning code on a hook of the spawner.
  void (*hook)(Probe&, Probe::Action);
  // 1 when the spawn happens while starts are still being run, so the copy joins them in the same
  // frame; 2 when it happens in a later phase, after the starts of frame 1 are over.
  long long startFrame; // the spawner acts in frame 1
};

void PrintTo(const SpawnMoment& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because EngineStartup already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class EngineSpawnedLater : public EngineStartup, public testing::WithParamInterface<SpawnMoment> {};

TEST_P(EngineSpawnedLater, StartsOnItsFirstFrameAfterTheSpawnersCode) {
  GameObject& tmpl = rt.createTemplate("copy");
  probe(tmpl);
  Probe& spawner = probe(rt.create("spawner"));
  bool done = false;
  GetParam().hook(spawner, [&](Probe& self) {
    // Most of these hooks fire every frame. Without the guard frame 2 would spawn a second copy,
    // whose entries would mix with those checked below.
    if (done) return;
    done = true;
    GameObject& copy = rt.spawn(tmpl, {1, 1});
    self.note("after-spawn");
    // Written through the copy's own probe, so it lands under "copy." and shows that the awake
    // came before spawn() returned and the start after.
    copy.get<Probe>()->note("set-by-spawner");
  });
  // Frames of exactly one fixed step, so every hook runs once a frame.
  rt.frame(0.02f);
  rt.frame(0.02f);

  const std::string start = std::to_string(GetParam().startFrame) + " copy.start";
  const std::string fixed = std::to_string(GetParam().startFrame) + " copy.fixed";
  const auto copy = only(journal, "copy.");
  // An assert, since the entries are indexed next and a shorter list would be read past its end.
  ASSERT_GE(copy.size(), 4u);
  EXPECT_EQ(copy[0], "1 copy.awake");
  EXPECT_EQ(copy[1], "1 copy.set-by-spawner");
  EXPECT_EQ(copy[2], start);
  EXPECT_EQ(copy[3], fixed);
  // The spawner's own code after spawn() ran before the copy's start.
  const auto at = [&](const std::string& e) {
    // A missing entry gives end(). If the spawner's note were missing, the comparison below would
    // fail as it should; the start entry has already been checked above.
    return std::find(journal.begin(), journal.end(), e);
  };
  EXPECT_LT(at("1 spawner.after-spawn"), at(start));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineSpawnedLater,
    testing::Values(
        SpawnMoment{"fromStart", [](Probe& p, Probe::Action a) { p.onStart = std::move(a); }, 1},
        SpawnMoment{"fromFixedStep", [](Probe& p, Probe::Action a) { p.onFixed = std::move(a); },
                    2},
        SpawnMoment{"fromUpdate", [](Probe& p, Probe::Action a) { p.onUpdate = std::move(a); }, 2},
        SpawnMoment{"fromLateUpdate", [](Probe& p, Probe::Action a) { p.onLate = std::move(a); },
                    2},
        SpawnMoment{"fromDelayedCall",
                    [](Probe& p, Probe::Action a) {
                      p.onCall = std::move(a);
                      // With no delay the call runs later in frame 1, after the update, so its
                      // copy has missed that frame's starts.
                      p.onStart = [](Probe& self) { self.invoke(&Probe::Call, 0.0f); };
                    },
                    2},
        SpawnMoment{"fromContact",
                    [](Probe& p, Probe::Action a) {
                      GameObject& o = p.gameObject();
                      // Without gravity the spawner stays where it is, overlapping the wall.
                      o.addBody(engine::BodyType::Dynamic).setGravityScale(0);
                      o.addCollider(engine::Collider::circle(0.5f));
                      // Touching from the start: the contact begins in the first step.
                      p.rt().create("wall").addCollider(engine::Collider::box({1, 1}));
                      // The contact hook passes the other object as well, so the action is
                      // wrapped. It is moved into the closure because the parameter a ends with
                      // this function.
                      p.onContact = [a = std::move(a)](Probe& self, GameObject&) { a(self); };
                    },
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineStartup, ABehaviourAddedInAFrameWakesAtOnceAndStartsNextFrame) {
  GameObject& host = rt.create("host");
  probe(host).onUpdate = [&](Probe& self) {
    // The update hook runs every frame; the counter lets only the first one add a probe.
    if (self.updates != 1) return;
    probe(host, "added");
    self.note("after-add");
  };
  rt.frame(kDt);
  rt.frame(kDt);
  // The added probe has only its awake in frame 1: it gets neither update nor late there, although
  // both phases were still running or to come.
  EXPECT_THAT(only(journal, "1 "), ElementsAre("1 host.start", "1 host.update", "1 added.awake",
                                               "1 host.after-add", "1 host.late"));
  EXPECT_THAT(only(journal, "2 added"),
              ElementsAre("2 added.start", "2 added.fixed", "2 added.update", "2 added.late"));
}

TEST_F(EngineStartup, AFrameRunsItsPhasesInTheDocumentedOrder) {
  GameObject& o = rt.create("o");
  Probe& p = probe(o);
  // Set up in frame 1 so that a delayed call, a sequence and a tween are all
  // due in frame 2.
  p.onStart = [&](Probe& self) {
    self.invoke(&Probe::Call, 0.01f);
    // The lambda object is gone once this statement ends, but the coroutine goes on later. That
    // works because it captures nothing and reaches the probe through its parameter; a capture
    // would dangle at the note.
    self.startSequence([](Probe& me) -> engine::Sequence {
      co_await engine::NextFrame{};
      me.note("sequence");
    }(self));
    // One frame of 0.02 s is too short for 0.03 s and two are enough, so the tween ends in frame
    // 2.
    rt.tweens().value(o, 0, 1, 0.03f, [](float) {}).onComplete([&self] { self.note("tween"); });
  };
  rt.setDrawHook([&] { journal.push_back("draw"); });
  rt.frame(0.02f);
  rt.frame(0.02f);
  EXPECT_THAT(journal, ElementsAre("0 o.awake", "1 o.start", "1 o.fixed", "1 o.update", "1 o.late",
                                   "draw", "2 o.fixed", "2 o.update", "2 o.call", "2 o.sequence",
                                   "2 o.tween", "2 o.late", "draw"));
}

// ---- Scene changes -----------------------------------------------------------

class EngineScenes : public EngineStartup {
protected:
  // A builder runs anew on each load, so returning to a scene makes fresh objects instead of
  // bringing back the old ones.
  EngineScenes() {
    rt.addScene("Map", [this](engine::Runtime& r) { probe(r.create("map")); });
    rt.addScene("Game", [this](engine::Runtime& r) { probe(r.create("game")); });
  }
};

TEST_F(EngineScenes, ALoadRequestedInAFrameHappensAtItsEnd) {
  rt.loadSceneNow("Map");
  // Gets the map's start out of the way, so that frame 2 shows just the running phases and the
  // change of scene.
  rt.frame(kDt);
  bool mapSeenLate = false;
  rt.find("map")->get<Probe>()->onUpdate = [&](Probe&) { rt.loadScene("Game"); };
  rt.find("map")->get<Probe>()->onLate = [&](Probe&) {
    mapSeenLate = rt.find("map") != nullptr && rt.sceneName() == "Map";
  };
  journal.clear();
  rt.frame(kDt);
  EXPECT_TRUE(mapSeenLate);
  EXPECT_EQ(rt.sceneName(), "Game");
  EXPECT_EQ(rt.find("map"), nullptr);
  // The new scene wakes inside frame 2, after the old scene's late phase, but has to wait for
  // frame 3 to start.
  EXPECT_THAT(journal, ElementsAre("2 map.fixed", "2 map.update", "2 map.late", "2 game.awake"));
  rt.frame(engine::Runtime::kFixedStep); // the new scene owes no time: one step's worth
  EXPECT_THAT(only(journal, "3 "),
              ElementsAre("3 game.start", "3 game.fixed", "3 game.update", "3 game.late"));
}

TEST_F(EngineScenes, KeptObjectsAndEverythingBelowThemSurviveSceneChanges) {
  rt.loadSceneNow("Map");
  GameObject& sound = rt.create("sound");
  GameObject& speaker = rt.create("speaker", &sound);
  rt.keepAcrossScenes(speaker); // keeps its root
  probe(sound);
  rt.frame(kDt);
  // Added below the kept object after it was kept.
  GameObject& later = rt.create("later", &sound);
  // Handles can be tested after their object is gone, which a GameObject reference does not allow.
  const ObjRef handles[] = {sound.handle(), speaker.handle(), later.handle()};
  GameObject& plain = rt.create("plain");
  const ObjRef plainHandle = plain.handle();

  rt.loadSceneNow("Game");
  rt.loadSceneNow("Map");
  for (const ObjRef& h : handles) EXPECT_TRUE(h);
  EXPECT_FALSE(plainHandle);
  EXPECT_EQ(later.parent(), &sound);
  journal.clear();
  rt.frame(engine::Runtime::kFixedStep);
  // No second start: the kept object goes on with the state it had, having started in frame 1.
  EXPECT_THAT(only(journal, "sound"),
              ElementsAre("2 sound.fixed", "2 sound.update", "2 sound.late"));
}

TEST_F(EngineScenes, ABackgroundLoadWaitsAtNinetyPercentUntilAllowed) {
  rt.loadSceneNow("Map");
  engine::AsyncLoad& load = rt.loadSceneAsync("Game");
  EXPECT_FALSE(load.isDone);
  // Two seconds of frames, to show that time alone does not bring the scene in; the flag has not
  // been set yet.
  for (int i = 0; i < 120; ++i) rt.frame(kDt);
  EXPECT_FLOAT_EQ(load.progress, 0.9f);
  EXPECT_FALSE(load.isDone);
  EXPECT_EQ(rt.sceneName(), "Map");
  EXPECT_NE(rt.find("map"), nullptr);

  load.allowSceneActivation = true;
  bool oldSceneInFrame = false;
  // The late phase of the frame that activates the load must still belong to the old scene, as
  // with loadScene().
  rt.find("map")->get<Probe>()->onLate = [&](Probe&) { oldSceneInFrame = rt.sceneName() == "Map"; };
  rt.frame(kDt);
  EXPECT_TRUE(oldSceneInFrame);
  EXPECT_TRUE(load.isDone);
  EXPECT_FLOAT_EQ(load.progress, 1.0f);
  EXPECT_EQ(rt.sceneName(), "Game");
  EXPECT_NE(rt.find("game"), nullptr);
  EXPECT_EQ(rt.find("map"), nullptr);
}

TEST_F(EngineScenes, AnUnknownSceneIsNamedInTheLogAndNothingChanges) {
  testing_support::LogCapture log(rt.log());
  rt.loadSceneNow("Map");
  rt.loadScene("Shop");
  // loadScene() only asks for the change, so a frame has to end before the request can have any
  // effect.
  rt.frame(kDt);
  EXPECT_EQ(rt.sceneName(), "Map");
  EXPECT_NE(rt.find("map"), nullptr);
  EXPECT_TRUE(log.has({"Shop", "Map"})) << testing::PrintToString(log.lines());
}

} // namespace
