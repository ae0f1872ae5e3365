// The level map: the hand-made block repeated up to the last level, the
// buttons' numbers, states and stars, the current-level marker, the play
// popup, the switches, the rate button, the back key and the gold, on the
// real "Map" scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/map_layout.h"
#include "engine/widgets.h"
#include "front_door.h"
#include "levels/keys.h"
#include "services/ads_manager.h"

namespace {

using front_door::FrontDoor;
namespace layout = app::map_layout;

// The handle is tested first, so an empty reference counts as not shown instead of being followed.
bool shown(const engine::ObjRef& o) { return o && o->activeInHierarchy(); }

// ---- Building the column -----------------------------------------------------

struct ColumnCase {
  int maxLevel;
  // The rows fit maxLevel / 20 + 1 in whole numbers: 50 gives 3, 12 gives 1 and 1000 gives 51. An
  // exact multiple still adds one, so 40 gives 3 although two blocks of twenty would hold its
  // buttons.
  int duplicateTimes;
  // The hand-made block is never cut down: a last level of 12 still leaves its 20 buttons, while
  // larger maps stop exactly at maxLevel.
  int buttons;
};

void PrintTo(const ColumnCase& c, std::ostream* os) { *os << "max " << c.maxLevel; }

class MapColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(MapColumn, RepeatsTheHandMadeBlockUpToTheLastLevel) {
  const ColumnCase& c = GetParam();
  FrontDoor d(c.maxLevel);
  d.open("Map");
  d.frames(1);
  d.run(Map_Manager::kMarkerSeconds); // the marked button back at its size
  const Map_Manager& map = d.map();
  EXPECT_EQ(map.DuplicateTimes, c.duplicateTimes);
  // Fatal on a mismatch, because the loop below indexes the buttons up to this count.
  ASSERT_EQ(static_cast<int>(map.buttons().size()), c.buttons);
  EXPECT_TRUE(d.logged("Max Level = " + std::to_string(c.maxLevel) +
                       "  DuplicateMap = " + std::to_string(c.duplicateTimes)));
  EXPECT_TRUE(d.logged(std::to_string(c.buttons) + "  1")); // no stored level: level 1
  // Level n at hand-made button (n - 1) mod 20, raised by whole blocks.
  const engine::Vec3 first = map.LevelsButtons[0]->gameObject().position();
  for (int n = 1; n <= c.buttons; ++n) {
    const Level& level = *map.buttons()[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(level.LevelNumber, n);
    EXPECT_EQ(level.text->text, std::to_string(n));
    // Level 45 has index 44: 44 mod 20 is 4, the fifth hand-made button, and 44 / 20 is 2, so it
    // sits two block rises above it. The division has to stay in whole numbers before the cast;
    // otherwise buttons within one block would be expected at rising heights.
    const engine::Vec3 hand = map.LevelsButtons[(n - 1) % 20]->gameObject().position();
    const float block = static_cast<float>((n - 1) / 20);
    EXPECT_NEAR(level.gameObject().position().x, hand.x, 1e-3) << n;
    EXPECT_NEAR(level.gameObject().position().y, hand.y + layout::kBlockRise * block, 1e-3) << n;
    // With nothing stored, level 1 is the marked button and also the yardstick here, so this
    // comparison holds only after the marker animation has run out.
    EXPECT_EQ(level.gameObject().localScale().x, map.LevelsButtons[0]->gameObject().localScale().x);
  }
  EXPECT_NEAR(first.y, layout::levelPlace(1).y * layout::kCanvasScale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Levels, MapColumn,
                         testing::Values(ColumnCase{50, 3, 50}, ColumnCase{40, 3, 40},
                                         ColumnCase{12, 1, 20}, ColumnCase{1000, 51, 1000}),
                         [](const auto& info) { return std::to_string(info.param.maxLevel); });

// Built on a bare runtime instead of the front door, so that the scene holds a Map_Manager and no
// buttons at all. The block count must then be 0, not the 2 that a last level of 30 would
// otherwise give.
TEST(MapColumn, AMapWithoutHandMadeButtonsSaysSoAndDoesNotFall) {
  engine::Runtime rt;
  std::vector<std::string> log;
  // The sink is in place before the scene loads, since both expected lines come from the map's
  // opening. Each view is copied into a string of its own so that it can be read afterwards.
  rt.log().setSink([&](std::string_view l) { log.emplace_back(l); });
  rt.addScene("Map",
              [](engine::Runtime& r) { r.create("Map_Manager").add<Map_Manager>().maxLevel = 30; });
  rt.loadSceneNow("Map");
  rt.frame(1 / 60.0f);
  ASSERT_TRUE(Map_Manager::Instance);
  EXPECT_EQ(Map_Manager::Instance->DuplicateTimes, 0);
  EXPECT_TRUE(Map_Manager::Instance->buttons().empty());
  EXPECT_THAT(log, testing::Contains("Max Level = 30  DuplicateMap = 0"));
  EXPECT_THAT(log, testing::Contains("Map: the scene has no level buttons to lay out"));
}

// ---- Numbers, states and stars ---------------------------------------------------

TEST(MapButtons, FontSizesGoByTheNumbersDigits) {
  // A last level of 1000 is needed for a button with four digits to exist.
  FrontDoor d(1000);
  d.open("Map");
  d.frames(1);
  struct Case {
    int level;
    float font;
  };
  // The levels stand on both sides of each change in length (9 and 10, 99 and 100, 999 and 1000),
  // so a limit that is off by one shows up.
  for (const Case& c :
       {Case{9, 110}, Case{10, 105}, Case{99, 105}, Case{100, 95}, Case{999, 95}, Case{1000, 76}})
    EXPECT_EQ(d.map().buttonOf(c.level)->text->fontSize, c.font) << c.level;
}

struct StateCase {
  // 0 is locked, 1 is open without stars, and 2 to 4 are open with one star fewer than the state:
  // state 3 shows two full stars and one empty.
  int state;
  bool interactable;
  std::array<bool, 3> full, empty; // shown
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << "state " << c.state; }

class MapButtonState : public testing::TestWithParam<StateCase> {};

TEST_P(MapButtonState, ShowsLockOrStarsByTheLevelsKey) {
  const StateCase& c = GetParam();
  FrontDoor d(30);
  keys::Level(25).set(*d.store, c.state); // a copy of hand-made button 5
  keys::Level(5).set(*d.store, c.state);  // and the hand-made one
  d.open("Map");
  d.frames(1);
  const Map_Manager& map = d.map();
  // Neither level is the marked one: without stored progress the marker goes to level 1. Their
  // backgrounds therefore show the lock or the unlocked face and not the current-level sprite.
  for (int n : {5, 25}) {
    const Level& level = *map.buttonOf(n);
    EXPECT_EQ(level.button->interactable, c.interactable) << n;
    // Only 0 gives the lock; a state out of range such as 7 or -2 counts as unlocked and can be
    // tapped.
    EXPECT_EQ(level.background->sprite, c.state == 0 ? map.lockLevel : map.levelUnlock) << n;
    const engine::ObjRef* fulls[] = {&level.star1, &level.star2, &level.star3};
    const engine::ObjRef* empties[] = {&level.star1Empty, &level.star2Empty, &level.star3Empty};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown(*fulls[i]), c.full[i]) << n << " star " << i + 1;
      EXPECT_EQ(shown(*empties[i]), c.empty[i]) << n << " empty star " << i + 1;
    }
    EXPECT_EQ(level.text->text, std::to_string(n)); // the number stays, locked too
  }
}

// A state outside 0..4 shows the unlocked face with the stars as the
// scene made them (all six shown).
INSTANTIATE_TEST_SUITE_P(
    States, MapButtonState,
    testing::Values(StateCase{0, false, {false, false, false}, {false, false, false}},
                    StateCase{1, true, {false, false, false}, {true, true, true}},
                    StateCase{2, true, {true, false, false}, {false, true, true}},
                    StateCase{3, true, {true, true, false}, {false, false, true}},
                    StateCase{4, true, {true, true, true}, {false, false, false}},
                    StateCase{7, true, {true, true, true}, {true, true, true}},
                    StateCase{-2, true, {true, true, true}, {true, true, true}}),
    [](const auto& info) { return "state" + std::to_string(info.index); });

// Level 22 is copied from hand-made button 2, which is locked here, so a copy that merely kept its
// source's interactable flag would refuse taps. Level 21 could not show this, because its source,
// level 1, is opened by the map itself.
TEST(MapButtons, AnOpenLevelCopiedFromALockedButtonTakesTaps) {
  FrontDoor d(30);
  keys::Level(21).set(*d.store, 1); // hand-made button 1's copy; many below it locked
  keys::Level(22).set(*d.store, 1);
  d.open("Map");
  d.frames(1);
  EXPECT_FALSE(d.map().buttonOf(2)->button->interactable);
  EXPECT_TRUE(d.map().buttonOf(22)->button->interactable);
}

// ---- Opening: progress keys and the marker ------------------------------------------

struct MarkerCase {
  // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  // 0 means the key is not written at all, as on a fresh install.
  int current, last;
  // The higher of the two stored levels, with the current one first brought into 1 to 30: 5000
  // counts as 30 and beats 5. The last level itself is not limited, so 45 stays 45.
  int storedLast; // "LastLevel" after opening
  int marked;     // the marked level; 0: none
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class MapMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(MapMarker, MarksTheHighestLevelReached) {
  const MarkerCase& c = GetParam();
  FrontDoor d(30);
  if (c.current) keys::CurrentLevel.set(*d.store, c.current);
  if (c.last) keys::LastLevel.set(*d.store, c.last);
  d.open("Map");
  d.frames(1);
  const Map_Manager& map = d.map();
  EXPECT_EQ(keys::LastLevel.get(*d.store), c.storedLast);
  // Every button is checked, so a second marked one fails too. Where marked is 0 no n can equal
  // it, and the loop then demands that no button carries the sprite.
  for (int n = 1; n <= 30; ++n) {
    const bool marked = map.buttonOf(n)->background->sprite == map.levelCurrent;
    EXPECT_EQ(marked, n == c.marked) << n;
  }
  if (!c.marked) {
    EXPECT_TRUE(d.logged("Map: level " + std::to_string(c.storedLast) +
                         " has no button (30 on the map); no level is marked as current"));
    return;
  }
  // It bounces in from nothing to its own size.
  engine::GameObject& o = map.buttonOf(c.marked)->gameObject();
  // Must be read after the single opening frame, before time is run on, or the bounce would
  // already be over.
  EXPECT_LT(o.localScale().x, 0.2f);
  // The extra tenth of a second lets the animation pass its end, so that the scale is the final 1
  // and not a value just short of it.
  d.run(Map_Manager::kMarkerSeconds + 0.1f);
  EXPECT_FLOAT_EQ(o.localScale().x, 1);
}

INSTANTIATE_TEST_SUITE_P(Progress, MapMarker,
                         testing::Values(MarkerCase{"fresh", 0, 0, 1, 1},
                                         MarkerCase{"current", 5, 5, 5, 5},
                                         MarkerCase{"aheadOfLast", 8, 5, 8, 8},
                                         MarkerCase{"behindLast", 3, 9, 9, 9},
                                         MarkerCase{"pastTheMap", 0, 45, 45, 0},
                                         // A stored level out of range reads as the nearest one.
                                         MarkerCase{"currentPastTheLast", 5000, 5, 30, 30},
                                         MarkerCase{"currentBelowOne", -3, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening the map fills in level 1's state and returns only where they are absent. The second half
// stores 3 and 12 beforehand, values unlike the defaults 1 and 30, so overwriting them would be
// noticed.
TEST(MapOpening, AFreshInstallShowsLevelOneOpenWithItsReturns) {
  FrontDoor d(30);
  d.open("Map");
  d.frames(1);
  EXPECT_EQ(keys::Level(1).get(*d.store), 1);
  EXPECT_EQ(keys::TargetLevel(1).get(*d.store), 30);
  EXPECT_TRUE(d.map().buttonOf(1)->button->interactable);
  // Values already there are kept.
  FrontDoor again(30);
  keys::Level(1).set(*again.store, 3);
  keys::TargetLevel(1).set(*again.store, 12);
  again.open("Map");
  again.frames(1);
  EXPECT_EQ(keys::Level(1).get(*again.store), 3);
  EXPECT_EQ(keys::TargetLevel(1).get(*again.store), 12);
}

TEST(MapOpening, HidesTheBannerAndShowsTheRateButtonOnceLevelSixIsOpen) {
  // Each state gets a front door and store of its own. The button depends only on level 6 being
  // open: state 1 is enough, and stars make no difference.
  for (int state : {0, 1, 4}) {
    FrontDoor d(30);
    keys::Level(6).set(*d.store, state);
    d.open("Map");
    d.frames(1);
    EXPECT_EQ(shown(d.map()._rateUsButton), state >= 1) << state;
  }
}

// ---- The play popup ----------------------------------------------------------------

TEST(MapPlayPopup, ShowsTheTappedLevelWithItsReturnsAndStarsAndStoresIt) {
  FrontDoor d(30);
  keys::Level(1).set(*d.store, 4);
  keys::Level(2).set(*d.store, 2);
  // Level 3 gets no stored returns on purpose; its popup must then show 0. Level 1's 30 was not
  // stored here either: opening the map writes it.
  keys::Level(3).set(*d.store, 1);
  keys::TargetLevel(2).set(*d.store, 17);
  d.open("Map");
  d.frames(1);
  Map_Manager& map = d.map();
  struct Case {
    int level;
    const char* target;
    std::array<bool, 3> stars;
  };
  for (const Case& c : {Case{1, "30", {true, true, true}}, Case{2, "17", {true, false, false}},
                        Case{3, "0", {false, false, false}}}) {
    ASSERT_TRUE(map.buttonOf(c.level)->button->press());
    EXPECT_TRUE(shown(map.playPanel));
    EXPECT_TRUE(map.playPanel->get<engine::Animator>()->getBool(engine::kPlayCanvas));
    EXPECT_EQ(map.currentLevel, c.level);
    EXPECT_EQ(map.levelText->text, std::to_string(c.level));
    EXPECT_EQ(map.targetScore->text, c.target);
    EXPECT_EQ(shown(map.star1), c.stars[0]) << c.level;
    EXPECT_EQ(shown(map.star2), c.stars[1]) << c.level;
    EXPECT_EQ(shown(map.star3), c.stars[2]) << c.level;
    // Stored at once, even if the popup is then closed.
    EXPECT_EQ(keys::CurrentLevel.get(*d.store), c.level);
    // Closed in every round, so that the next round's check for a visible popup proves that the
    // new tap opened it.
    ASSERT_TRUE(d.press("CloseButton"));
    EXPECT_FALSE(shown(map.playPanel));
  }
  EXPECT_EQ(keys::CurrentLevel.get(*d.store), 3);
}

// Level 45 comes from hand-made button 5. If the copy kept its source's tap action, the popup
// would open, and store, level 5.
TEST(MapPlayPopup, ACopiedButtonOpensItsOwnLevel) {
  FrontDoor d(50);
  for (int n = 1; n <= 45; ++n) keys::Level(n).set(*d.store, 1);
  d.open("Map");
  d.frames(1);
  ASSERT_TRUE(d.map().buttonOf(45)->button->press()); // a copy of hand-made button 5
  EXPECT_EQ(d.map().currentLevel, 45);
  EXPECT_EQ(keys::CurrentLevel.get(*d.store), 45);
}

TEST(MapPlayPopup, PlayStoresTheScrollAndTheLevelAndStartsIt) {
  FrontDoor d(30);
  keys::Level(2).set(*d.store, 1);
  d.open("Map");
  d.frames(1);
  // Moved after opening, so the stored scroll has to be the camera's height at the moment Play is
  // pressed.
  d.rt.camera().position.y = 3.25f;
  ASSERT_TRUE(d.map().buttonOf(2)->button->press());
  keys::CurrentLevel.set(*d.store, 9); // whatever happened meanwhile, Play stores its own
  ASSERT_TRUE(d.press("PlayButton"));
  EXPECT_FLOAT_EQ(keys::Camera.get(*d.store), 3.25f);
  EXPECT_EQ(keys::CurrentLevel.get(*d.store), 2);
  d.frames(2);
  EXPECT_EQ(d.rt.sceneName(), "Game");
}

// ---- Settings, switches, back, rate, gold ------------------------------------------

TEST(MapSettings, TheSwitchesFlipTheStoredValuesAndTheirFaces) {
  FrontDoor d(30);
  // Both keys are stored the wrong way round from their names: 0 or absent is on, 1 is off. Music
  // starts off and sound on, so the two switches are tested in opposite directions.
  keys::MusicOn.set(*d.store, 1); // music off from an earlier run
  d.open("Map");
  d.frames(1);
  Map_Manager& map = d.map();
  auto face = [](const engine::Ref<engine::Button>& b) {
    return b->gameObject().get<engine::Image>()->sprite;
  };
  EXPECT_EQ(face(map._soundButton), map._soundOn);
  EXPECT_EQ(face(map._musicButton), map._musicOff);
  ASSERT_TRUE(d.press("SettingsButton"));
  EXPECT_TRUE(shown(map.settings));
  ASSERT_TRUE(d.press("SoundButton"));
  EXPECT_EQ(keys::SoundOn.get(*d.store), 1);
  EXPECT_EQ(face(map._soundButton), map._soundOff);
  ASSERT_TRUE(d.press("MusicButton"));
  EXPECT_EQ(keys::MusicOn.get(*d.store), 0);
  EXPECT_EQ(face(map._musicButton), map._musicOn);
  ASSERT_TRUE(d.press("SettingsButton")); // the same button closes it
  EXPECT_FALSE(shown(map.settings));
}

// One press undoes one thing: the popup, then the settings, and only with both closed does the map
// give way to the start screen. The scene name is checked after each press to show that closing
// does not also leave.
TEST(MapBack, TheBackKeyClosesWhatIsOpenFirstThenGoesToTheStartScreen) {
  FrontDoor d(30);
  d.open("Map");
  d.frames(1);
  Map_Manager& map = d.map();
  map.buttonOf(1)->button->press();
  d.backKey();
  EXPECT_FALSE(shown(map.playPanel));
  EXPECT_EQ(d.rt.sceneName(), "Map");
  map.ShowCloseSettings();
  d.backKey();
  EXPECT_FALSE(shown(map.settings));
  EXPECT_EQ(d.rt.sceneName(), "Map");
  d.backKey();
  EXPECT_EQ(d.rt.sceneName(), "Start");
  // On the start screen the back key does nothing.
  d.backKey();
  EXPECT_EQ(d.rt.sceneName(), "Start");
}

TEST(MapRate, SendsItsEventWithTheLastLevelAndShowsNothingWhereNoPageOpens) {
  FrontDoor d(30);
  // Level 6 has to be open, or the rate button is not shown and cannot be pressed.
  keys::Level(6).set(*d.store, 1);
  // With no current level stored, opening the map keeps this 12, which is the number the event
  // must carry.
  keys::LastLevel.set(*d.store, 12);
  d.open("Map");
  d.frames(1);
  ASSERT_TRUE(d.press("RateButton"));
  ASSERT_EQ(d.analytics->events.size(), 1u);
  EXPECT_EQ(d.analytics->events[0].name, "rate_us_map");
  ASSERT_EQ(d.analytics->events[0].params.size(), 1u);
  EXPECT_EQ(d.analytics->events[0].params[0].first, "Level");
  EXPECT_EQ(std::get<std::string>(d.analytics->events[0].params[0].second), "Level_12");
  EXPECT_FALSE(d.store->hasKey(keys::RateUs.name())); // the map's button does not store it
  // Nothing opened on this desktop, so no thank-you covers the map.
  EXPECT_TRUE(d.logged("RateUs: no store page to open on Headless"));
  for (const auto& o : d.rt.objects()) {
    const auto* l = o->get<engine::Label>();
    if (l && o->activeInHierarchy()) {
      EXPECT_EQ(l->text.find("Thanks"), std::string::npos);
    }
  }
}

// The gold is written straight to the store and nobody tells the map, so the display has to read
// the stored value again as frames pass.
TEST(MapGold, TheDisplayFollowsTheStoredGold) {
  FrontDoor d(30);
  keys::Gold.set(*d.store, 12);
  d.open("Map");
  d.frames(1);
  EXPECT_EQ(d.map().Gold->text, "12");
  keys::Gold.set(*d.store, 40);
  d.frames(1);
  EXPECT_EQ(d.map().Gold->text, "40");
}

TEST(MapClicks, EveryMapButtonSounds) {
  FrontDoor d(30);
  keys::Level(6).set(*d.store, 1);
  d.open("Map");
  d.frames(1);
  // The cast is unchecked: it relies on the front door having installed the silent audio that
  // counts its sounds.
  auto& audio = static_cast<engine::NullAudio&>(*d.rt.services().audio);
  Map_Manager& map = d.map();
  int heard = audio.heard;
  // Demands exactly one new sound since the last check, so both silence and a double click fail.
  // The clip alone would prove nothing, as it stays Click from the button before. The count is
  // then moved on for the next check.
  auto clicked = [&] {
    const bool yes = audio.heard == heard + 1 && audio.lastClip == engine::clips::Click;
    heard = audio.heard;
    return yes;
  };
  map.buttonOf(1)->button->press();
  EXPECT_TRUE(clicked());
  map.ClosePlay();
  EXPECT_TRUE(clicked());
  map.ShowCloseSettings();
  EXPECT_TRUE(clicked());
  map.RateUs();
  EXPECT_TRUE(clicked());
  // Kept for last, because it leaves the map that the reference above belongs to.
  map.GoToStart();
  EXPECT_TRUE(clicked());
}

} // namespace

// ---- The top bar over the scrolling map ---------------------------------------------

TEST(MapTopBar, ATapOnThePlateDoesNotPressALevelScrolledUnderIt) {
  FrontDoor d(30);
  // All levels are opened, so a tap reaching any of them would bring up the popup; a locked one
  // would ignore it and the test would pass for nothing.
  for (int n = 1; n <= 30; ++n) keys::Level(n).set(*d.store, 1);
  d.open("Map");
  d.frames(2);
  Map_Manager& map = d.map();
  const float w = static_cast<float>(d.rt.screen().width);
  const float h = static_cast<float>(d.rt.screen().height);
  // Up the road first (the map opens at its foot), then an open level in
  // the lower half of the screen is dragged up until its centre lies
  // under the bar's plate (the top tenth of the screen).
  d.drag({w / 2, h * 0.8f}, {w / 2, h * 0.1f}, 8);
  const engine::Button* under = nullptr;
  engine::ButtonReach before;
  // Stops at the first button whose centre lies between a quarter and half of the height. That
  // band keeps the lift between 0.45 and 0.70 of the height, so the second drag, starting at 0.2,
  // ends between 0.65 and 0.90, below the plate.
  for (int n = 1; n <= 30 && !under; ++n) {
    const engine::Button* b = map.buttonOf(n)->button.get();
    before = engine::reachOf(d.rt, *b);
    if (before.reach == engine::Reach::Reachable && before.at.y > h * 0.25f &&
        before.at.y < h * 0.5f)
      under = b;
  }
  ASSERT_NE(under, nullptr) << "no open level below the middle";
  // Screen y grows upwards, and 0.95 is the middle of the top tenth. On a screen 960 high, a
  // button at 400 needs a lift of 512, so the finger goes from 192 to 704.
  const float lift = h * 0.95f - before.at.y;
  d.drag({w / 2, h * 0.2f}, {w / 2, h * 0.2f + lift}, 8);
  d.frames(2);
  const engine::ButtonReach after = engine::reachOf(d.rt, *under);
  // Proves the setup before the tap: had the button merely scrolled off the screen, the closed
  // popup below would say nothing about the plate.
  ASSERT_EQ(after.reach, engine::Reach::Covered) << engine::describe(after.reach);
  ASSERT_NE(after.by, nullptr);
  EXPECT_EQ(after.by->name(), "Plate");

  const int stored = keys::CurrentLevel.get(*d.store);
  // Pressed and released at the same point, one frame apart, so this is a tap and not another drag
  // of the map.
  d.input->now().down(1, after.at);
  d.frames(1);
  d.input->now().up(1, after.at);
  d.frames(2);
  EXPECT_FALSE(shown(map.playPanel)) << "the level under the plate was pressed";
  EXPECT_EQ(keys::CurrentLevel.get(*d.store), stored);
}
