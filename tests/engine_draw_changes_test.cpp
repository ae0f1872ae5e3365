// The drawables the runtime names as changed for a renderer that keeps its
// draw list: every way game code changes what an object shows is noted,
// each object once, removals by serial once they take effect, and nothing
// at all while no renderer watches.
#include "engine/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

// A small scene: a plain parent holding a sprite, a text, a sprite hidden
// below a hidden parent, and a plain object; a template with a sprite.
struct Scene {
  engine::Runtime rt;
  GameObject* parent;
  GameObject* child;
  GameObject* label;
  GameObject* plain;
  GameObject* templ;
  const int watcher = 0;

  Scene() {
    parent = &rt.create("Parent");
    child = &rt.create("Child", parent);
    child->addSprite(rt.sprite("brick/red"), {}, 0);
    label = &rt.create("Label");
    label->addText({"12", 0.3f, {255, 255, 255, 255}});
    plain = &rt.create("Plain");
    templ = &rt.createTemplate("Template");
    templ->addSprite(rt.sprite("ball"), {}, 10);
    rt.frame(1 / 60.0f);
    rt.watchDrawChanges(&watcher);
  }
  // Names of the objects noted.
  std::vector<std::string> noted() const {
    std::vector<std::string> out;
    for (const auto& c : rt.drawChanges()) out.push_back(c.object ? c.object->name() : "-");
    return out;
  }
};

TEST(EngineDrawChanges, EveryWayOfChangingALookIsNotedOnce) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> act;
    std::vector<std::string> noted;
  };
  const Case cases[] = {
      {"a sprite's part written", [](Scene& s) { s.child->sprite()->color.a = 100; }, {"Child"}},
      {"a text's part written", [](Scene& s) { s.label->text()->text = "13"; }, {"Label"}},
      {"read only", [](Scene& s) { (void)std::as_const(*s.child).sprite(); }, {}},
      {"written many times",
       [](Scene& s) {
         for (int i = 0; i < 5; ++i) s.child->sprite()->order = i;
         s.child->setLocalScale({2, 2, 1});
       },
       {"Child"}},
      {"its parent moved",
       [](Scene& s) {
         s.parent->setPosition({1, 2, 0});
       },
       {"Child"}},
      {"its parent turned", [](Scene& s) { s.parent->setRotation(30); }, {"Child"}},
      {"its parent hidden", [](Scene& s) { s.parent->setActive(false); }, {"Child"}},
      {"moved to another parent", [](Scene& s) { s.child->setParent(s.plain); }, {"Child"}},
      {"an object showing nothing moved",
       [](Scene& s) {
         s.plain->setPosition({3, 0, 0});
       },
       {}},
      {"a template's sprite written", [](Scene& s) { s.templ->sprite()->color.a = 0; }, {}},
      {"a sprite added", [](Scene& s) { s.plain->addSprite(s.rt.sprite("ball")); }, {"Plain"}},
      {"a copy spawned",
       [](Scene& s) {
         s.rt.spawn(*s.templ, {0, 1, 0}).setName("Copy");
       },
       {"Copy"}},
      {"removal asked for", [](Scene& s) { s.label->destroy(); }, {"Label"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    c.act(s);
    EXPECT_THAT(s.noted(), UnorderedElementsAreArray(c.noted));
    s.rt.clearDrawChanges();
    EXPECT_THAT(s.rt.drawChanges(), IsEmpty());
  }
}

TEST(EngineDrawChanges, ARemovalTakingEffectNamesTheSerialAndNoObject) {
  Scene s;
  const std::uint64_t childSerial = s.child->serial();
  s.parent->destroy(); // the child goes with it at the frame's end
  s.rt.frame(1 / 60.0f);
  std::vector<std::uint64_t> removed;
  for (const auto& c : s.rt.drawChanges()) {
    EXPECT_EQ(c.object, nullptr);
    removed.push_back(c.serial);
  }
  EXPECT_THAT(removed, UnorderedElementsAreArray({childSerial}));
  // A change noted before the removal names no object either once it is gone.
  s.rt.clearDrawChanges();
  s.label->text()->text = "7";
  s.label->destroy();
  s.rt.frame(1 / 60.0f);
  ASSERT_EQ(s.rt.drawChanges().size(), 1u);
  EXPECT_EQ(s.rt.drawChanges()[0].object, nullptr);
}

TEST(EngineDrawChanges, NothingIsKeptUnwatchedAndTooManyAreDroppedAsLost) {
  engine::Runtime rt;
  std::vector<GameObject*> many;
  for (int i = 0; i < 5000; ++i) {
    many.push_back(&rt.create("Brick"));
    many.back()->addSprite(rt.sprite("brick/red"));
  }
  for (GameObject* o : many) o->setPosition({1, 0, 0});
  EXPECT_THAT(rt.drawChanges(), IsEmpty());
  const int watcher = 0;
  rt.watchDrawChanges(&watcher);
  EXPECT_TRUE(rt.watchesDrawChanges(&watcher));
  EXPECT_THAT(rt.drawChanges(), IsEmpty()); // what came before the watch is not news
  many[0]->setPosition({2, 0, 0});
  EXPECT_EQ(rt.drawChanges().size(), 1u);
  for (GameObject* o : many) o->sprite()->order = 3;
  EXPECT_TRUE(rt.drawChangesLost());
  EXPECT_THAT(rt.drawChanges(), IsEmpty());
  rt.watchDrawChanges(&watcher); // the watcher rebuilt its list
  EXPECT_FALSE(rt.drawChangesLost());
  many[1]->sprite()->order = 4;
  EXPECT_EQ(rt.drawChanges().size(), 1u);
}

} // namespace
