// The notice of progress that could not be saved: shown in the frame
// saving begins to fail, once per streak of failures, for a few seconds,
// over every screen, taking no taps.
#include <gtest/gtest.h>

#include <string>

#include "app/service_backends.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "ui/save_notice.h"

namespace {

// A memory store whose failures the test decides.
class FailingStore final : public engine::Store {
public:
  std::int32_t getInt(std::string_view k, std::int32_t absent) const override {
    return inner_.getInt(k, absent);
  }
  float getFloat(std::string_view k) const override { return inner_.getFloat(k); }
  std::string getString(std::string_view k) const override { return inner_.getString(k); }
  bool hasKey(std::string_view k) const override { return inner_.hasKey(k); }
  void setInt(std::string_view k, std::int32_t v) override { inner_.setInt(k, v); }
  void setFloat(std::string_view k, float v) override { inner_.setFloat(k, v); }
  void setString(std::string_view k, std::string_view v) override { inner_.setString(k, v); }
  std::map<std::string, Value, std::less<>> all() const override { return inner_.all(); }
  SaveFailures saveFailures() const override { return failures; }

  SaveFailures failures;

private:
  engine::MemoryStore inner_;
};

class SaveNoticeTest : public testing::Test {
protected:
  SaveNoticeTest() {
    auto owned = std::make_unique<FailingStore>();
    store = owned.get();
    rt.setStore(std::move(owned));
    rt.addScene("Map", [](engine::Runtime&) {});
    rt.addScene("Game", [](engine::Runtime&) {});
    rt.loadSceneNow("Map");
    app::addSaveNotice(rt);
    rt.frame(kFrame);
  }

  engine::GameObject* plate() const {
    for (engine::GameObject* o : rt.canvases())
      if (o->name() == "SaveNotice") return o->children().empty() ? nullptr : o->children()[0];
    return nullptr;
  }
  bool shown() const { return plate() && plate()->activeSelf(); }
  std::string text() const { return plate()->children()[0]->get<engine::Label>()->text; }
  // A failure streak begins, as the store counts them.
  void fail(std::string_view why) {
    ++store->failures.streaks;
    store->failures.why = why;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  engine::Runtime rt;
  FailingStore* store = nullptr;
};

TEST_F(SaveNoticeTest, ShowsEachStreakOnceForAFewSecondsOverEveryScreen) {
  ASSERT_NE(plate(), nullptr);
  EXPECT_FALSE(shown()) << "nothing failed yet";

  fail("disk full");
  rt.frame(kFrame);
  ASSERT_TRUE(shown()) << "not shown in the frame saving began to fail";
  EXPECT_EQ(text(), "Progress could not be saved: disk full");
  rt.run(SaveNotice::kSeconds - 0.2f, kFrame);
  EXPECT_TRUE(shown()) << "gone before its few seconds";
  rt.run(0.4f, kFrame);
  EXPECT_FALSE(shown()) << "still up after its few seconds";

  // The same streak (every later write failing too) is not told again.
  rt.run(10, kFrame);
  EXPECT_FALSE(shown());

  // Saving worked again and failed anew, on another screen: told again.
  rt.loadScene("Game");
  rt.frame(kFrame);
  fail("the data folder is read-only");
  rt.frame(kFrame);
  ASSERT_TRUE(shown()) << "the notice did not survive the scene change";
  EXPECT_EQ(text(), "Progress could not be saved: the data folder is read-only");

  // A new streak while one is up gets its own few seconds.
  rt.run(SaveNotice::kSeconds - 1, kFrame);
  fail("disk full");
  rt.run(2, kFrame);
  EXPECT_TRUE(shown()) << "the first notice's end took the second one away";
  EXPECT_EQ(text(), "Progress could not be saved: disk full");
  rt.run(SaveNotice::kSeconds, kFrame);
  EXPECT_FALSE(shown());
}

TEST_F(SaveNoticeTest, PlayGoesOnUnderIt) {
  fail("disk full");
  rt.frame(kFrame);
  ASSERT_TRUE(shown());
  const engine::GameObject* canvas = plate()->parent();
  const auto* layer = canvas->get<engine::Canvas>();
  // Across the notice's middle, on a 540 x 960 screen.
  for (float x : {30.0f, 270.0f, 510.0f})
    EXPECT_FALSE(layer->blocksAt({x, 960 - 330.0f / 2})) << "the notice takes taps at x " << x;
}

} // namespace
