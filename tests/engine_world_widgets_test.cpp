// World-space widgets: a canvas lying in the world (the level map), laid
// out and hit-tested through the camera, with drags that scroll instead of
// pressing; cull groups that visit only the children near what is looked
// at; canvases drawn above taking the touches they cover; and copies of
// buttons whose bound handler works on the copy.
#include "engine/remap.h"
#include "engine/runtime.h"
#include "engine/widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec2;
using testing::ElementsAre;

constexpr float kFrame = 1 / 60.0f;
// One canvas unit is this many world units (1080 units across a 9:16 screen of half height 5).
constexpr float kUnit = 5.625f / 1080;

class WorldWidgets : public testing::Test {
protected:
  WorldWidgets() {
    rt.screen() = {540, 960};
    rt.camera().orthographicSize = 5;
    rt.setInputSource(std::move(owned));
    world = &rt.create("MapCanvas");
    world->add<engine::Canvas>().space = engine::CanvasSpace::World;
    world->setLocalScale({kUnit, kUnit, 1});
  }
  GameObject& widget(GameObject& parent, std::string name, Vec2 at, Vec2 size) {
    return engine::makeWidget(rt, parent, std::move(name), {0.5f, 0.5f}, at, size);
  }
  engine::Button& button(GameObject& parent, std::string name, Vec2 at,
                         std::vector<std::string>& log) {
    GameObject& o = widget(parent, name, at, {200, 200});
    auto& b = o.add<engine::Button>();
    b.addListener(o.handle(), [&log](GameObject& self) { log.push_back(self.name()); });
    return b;
  }
  Vec2 screenOf(const GameObject& o) { return engine::screenCenterOf(o, rt.screen()).value(); }
  // Down, moved by `drag` pixels over a few frames, up.
  void swipe(Vec2 at, Vec2 drag) {
    input->now().down(1, at);
    rt.frame(kFrame);
    for (int i = 1; i <= 4; ++i) {
      input->now().move(1, {at.x + drag.x * i / 4, at.y + drag.y * i / 4});
      rt.frame(kFrame);
    }
    input->now().up(1, {at.x + drag.x, at.y + drag.y});
    rt.frame(kFrame);
    rt.frame(kFrame);
  }

  engine::Runtime rt;
  std::unique_ptr<engine::ScriptedInput> owned = std::make_unique<engine::ScriptedInput>();
  engine::ScriptedInput* input = owned.get();
  GameObject* world = nullptr;
};

TEST_F(WorldWidgets, AButtonPlacedInTheWorldShowsWhereTheCameraSeesIt) {
  std::vector<std::string> pressed;
  GameObject& b = button(*world, "B", {0, 480}, pressed).gameObject();
  // 480 canvas units up is 2.5 world units: a quarter of the screen's height above its middle.
  EXPECT_NEAR(b.position().y, 2.5f, 1e-4);
  EXPECT_NEAR(screenOf(b).x, 270, 1e-3);
  EXPECT_NEAR(screenOf(b).y, 480 + 240, 1e-2);
  rt.camera().position.y = 10; // scrolled past it: below the screen
  EXPECT_LT(screenOf(b).y, 0);
  const auto place = engine::placeOf(b);
  ASSERT_TRUE(place);
  EXPECT_NEAR(place->rect.w, 200, 1e-3);
}

TEST_F(WorldWidgets, ATapPressesTheButtonUnderItThroughTheCamera) {
  std::vector<std::string> pressed;
  button(*world, "Low", {0, -480}, pressed);
  GameObject& high = button(*world, "High", {0, 1440}, pressed).gameObject();
  const auto& canvas = *world->get<engine::Canvas>();
  EXPECT_EQ(canvas.buttonAt({270, 720}), nullptr); // nothing there yet
  rt.camera().position.y = 5;                      // "High" (7.5 up) now a quarter above the middle
  ASSERT_EQ(canvas.buttonAt(screenOf(high)), high.get<engine::Button>());
  swipe(screenOf(high), {0, 0});
  EXPECT_THAT(pressed, ElementsAre("High"));
}

struct DragCase {
  const char* name;
  Vec2 drag; // pixels
  bool presses;
};

class WorldDrags : public WorldWidgets, public testing::WithParamInterface<DragCase> {};

TEST_P(WorldDrags, AFingerThatMovedPastTheThresholdDragsInsteadOfPressing) {
  std::vector<std::string> pressed;
  auto& canvas = *world->get<engine::Canvas>();
  canvas.dragThreshold = 24; // reference units: 12 pixels on this screen
  button(*world, "B", {0, 0}, pressed);
  swipe({270, 480}, GetParam().drag);
  EXPECT_EQ(pressed.size(), GetParam().presses ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Moves, WorldDrags,
                         testing::Values(DragCase{"still", {0, 0}, true},
                                         DragCase{"wobble", {6, -8}, true},
                                         DragCase{"scroll", {0, 40}, false},
                                         DragCase{"sideways", {20, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldWidgets, AFingerThatWanderedOffAndBackStillDoesNotPress) {
  std::vector<std::string> pressed;
  button(*world, "B", {0, 0}, pressed);
  input->now().down(1, {270, 480});
  rt.frame(kFrame);
  input->now().move(1, {270, 560}); // a drag...
  rt.frame(kFrame);
  input->now().move(1, {270, 480}); // ...back where it began
  rt.frame(kFrame);
  input->now().up(1, {270, 480});
  rt.frame(kFrame);
  EXPECT_TRUE(pressed.empty());
  EXPECT_FALSE(world->children()[0]->get<engine::Button>()->held());
}

TEST_F(WorldWidgets, ACanvasDrawnAboveTakesTheTouchesItCovers) {
  std::vector<std::string> pressed;
  button(*world, "Level", {0, 0}, pressed);
  GameObject& screen = rt.create("Canvas");
  screen.add<engine::Canvas>().sortOrder = 10;
  GameObject& popup = widget(screen, "Popup", {0, 0}, {800, 800});
  popup.add<engine::Panel>();
  popup.setActive(false);
  swipe({270, 480}, {0, 0});
  EXPECT_THAT(pressed, ElementsAre("Level")); // nothing above: the map takes it
  popup.setActive(true);
  swipe({270, 480}, {0, 0});
  EXPECT_THAT(pressed, ElementsAre("Level")); // the open popup covers the map
  EXPECT_EQ(engine::tapAt(rt, {270, 480}).by, &popup);
  const engine::ButtonReach reach =
      engine::reachOf(rt, *world->children()[0]->get<engine::Button>());
  EXPECT_EQ(reach.reach, engine::Reach::Covered);
}

// ---- Cull groups -----------------------------------------------------------

class CullGroups : public WorldWidgets {
protected:
  CullGroups() {
    column = &widget(*world, "Column", {0, 0}, {0, 0});
    column->add<engine::CullGroup>();
    for (int i = 0; i < 100; ++i)
      widget(*column, "C" + std::to_string(i), {0, 300.0f * i}, {200, 200});
  }
  // The names of the widgets visited with the canvas's visible rect.
  std::vector<std::string> visited() {
    std::vector<std::string> out;
    const engine::Rect view = world->get<engine::Canvas>()->visibleRect();
    engine::forEachWidget(
        *world, &view, [&](const GameObject& o, const engine::Widget&, const engine::WidgetPlace&) {
          if (o.name() != "Column") out.push_back(o.name());
        });
    return out;
  }
  GameObject* column = nullptr;
};

TEST_F(CullGroups, OnlyTheChildrenReachingTheScreenAreVisited) {
  // The screen shows canvas heights -960..960: C0 to C3 (C3's rect starts at 800).
  EXPECT_THAT(visited(), ElementsAre("C0", "C1", "C2", "C3"));
  rt.camera().position.y = 300 * 50 * kUnit; // C50 in the middle
  EXPECT_THAT(visited(), ElementsAre("C47", "C48", "C49", "C50", "C51", "C52", "C53"));
  // Without a view every child is visited, as before.
  int all = 0;
  engine::forEachWidget(
      *world, [&](const GameObject&, const engine::Widget&, const engine::WidgetPlace&) { ++all; });
  EXPECT_EQ(all, 101);
}

TEST_F(CullGroups, ChildrenThatJoinLeaveOrMoveAreSeenAndKeepTheirDrawingOrder) {
  EXPECT_THAT(visited(), ElementsAre("C0", "C1", "C2", "C3"));
  GameObject& late = widget(*column, "Late", {0, -100}, {200, 200});
  column->children()[2]->setLocalPosition({0, 5000, 0}); // C2 moved away
  column->children()[1]->destroy();
  rt.frame(kFrame);
  // In sibling order: the newcomer, drawn last, stays on top.
  EXPECT_THAT(visited(), ElementsAre("C0", "C3", "Late"));
  late.setActive(false);
  EXPECT_THAT(visited(), ElementsAre("C0", "C3"));
}

TEST_F(CullGroups, HitTestingFindsAButtonFarUpTheColumn) {
  std::vector<std::string> pressed;
  GameObject& far = *column->children()[90];
  far.add<engine::Button>().addListener(far.handle(),
                                        [&](GameObject& o) { pressed.push_back(o.name()); });
  rt.camera().position.y = far.position().y;
  swipe(screenOf(far), {0, 0});
  EXPECT_THAT(pressed, ElementsAre("C90"));
}

// ---- Copies of buttons -------------------------------------------------------

TEST_F(WorldWidgets, ACopiedButtonsBoundHandlerWorksOnTheCopy) {
  std::vector<std::string> pressed;
  GameObject& outside = rt.create("Controller");
  engine::Button& original = button(*world, "Original", {0, 0}, pressed);
  // A second handler bound outside the copied subtree keeps its object.
  original.addListener(outside.handle(), [&](GameObject& o) { pressed.push_back(o.name()); });
  GameObject& copy = rt.spawn(original.gameObject(), {0, 3, 0});
  copy.setName("Copy");
  copy.setParent(world, true);
  ASSERT_TRUE(copy.get<engine::Button>()->press());
  EXPECT_THAT(pressed, ElementsAre("Copy", "Controller"));
  pressed.clear();
  ASSERT_TRUE(original.press());
  EXPECT_THAT(pressed, ElementsAre("Original", "Controller"));
  // Its bound object gone, a handler is skipped.
  outside.destroy();
  rt.frame(kFrame);
  pressed.clear();
  original.press();
  EXPECT_THAT(pressed, ElementsAre("Original"));
}

// ---- What a renderer walks --------------------------------------------------

TEST(RuntimeLists, DrawablesAndCanvasesFollowCreationCopiesAndRemoval) {
  engine::Runtime rt;
  GameObject& tmpl = rt.createTemplate("Brick");
  tmpl.addSprite(rt.sprite("brick/blue"));
  rt.create("Plain");
  GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>();
  GameObject& label = rt.create("Label");
  label.addText({"hi"});
  GameObject& copy = rt.spawn(tmpl, {0, 0});
  EXPECT_THAT(rt.drawables(), ElementsAre(&label, &copy)); // no template, no plain object
  EXPECT_THAT(rt.canvases(), ElementsAre(&canvas));
  label.destroy();
  canvas.destroy();
  rt.frame(kFrame);
  EXPECT_THAT(rt.drawables(), ElementsAre(&copy));
  EXPECT_TRUE(rt.canvases().empty());
}

TEST(DesktopScroll, WheelNotchesAndPageKeysReachOneFrame) {
  engine::TouchTracker t;
  engine::InputState in;
  t.wheel(1.5f);
  t.wheel(-0.5f);
  t.keyPage(1);
  t.keyPage(1);
  t.keyPage(-1);
  t.snapshot(in);
  EXPECT_FLOAT_EQ(in.wheel(), 1.0f);
  EXPECT_EQ(in.pages(), 1);
  t.snapshot(in);
  EXPECT_EQ(in.wheel(), 0);
  EXPECT_EQ(in.pages(), 0);
}

TEST(DesktopScroll, ARecordingHearsTheWheelAndThePageKeysAndPutsThemBack) {
  struct Heard : engine::InputObserver {
    void seen(const engine::InputEvent& e) override { events.push_back(e); }
    std::vector<engine::InputEvent> events;
  } heard;
  engine::TouchTracker live, replayed;
  live.setObserver(&heard);
  live.wheel(-2);
  live.keyPage(1);
  ASSERT_EQ(heard.events.size(), 2u);
  EXPECT_EQ(heard.events[0].kind, engine::InputEvent::Kind::Wheel);
  EXPECT_EQ(heard.events[0].value, -2);
  EXPECT_EQ(heard.events[1].kind, engine::InputEvent::Kind::Page);
  for (const auto& e : heard.events) replayed.apply(e);
  engine::InputState a, b;
  live.snapshot(a);
  replayed.snapshot(b);
  EXPECT_EQ(a.wheel(), b.wheel());
  EXPECT_EQ(a.pages(), b.pages());
}

} // namespace
