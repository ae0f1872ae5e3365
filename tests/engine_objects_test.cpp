// Scene objects: hierarchy and transforms, showing and hiding, copies of
// templates and live objects, and removal at the end of the frame.
#include "engine/runtime.h"
#include "support/probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::GameObject;
using engine::ObjRef;
using engine::Ref;
using engine::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing_support::Journal;
using testing_support::only;
using testing_support::Probe;

// Shorter than the 0.02 s fixed step, so the first frame of a fresh runtime runs no fixed step;
// the second reaches 0.033 s and runs one. The expected journals below depend on this.
constexpr float kDt = 1.0f / 60.0f;

// A failure is reported at these lines and not at the caller's, so look at the values printed to
// tell which call it was.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// ---- Hierarchy and transforms ----------------------------------------------

struct Placement {
  const char* name;
  Vec3 position;
  float rotation;
  Vec3 scale;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name on a failure;
// without it the parameter would show as raw bytes.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class EngineReparenting : public testing::TestWithParam<Placement> {};

TEST_P(EngineReparenting, KeepsTheWorldPlacementBothWays) {
  engine::Runtime rt;
  const Placement& p = GetParam();
  // A grandparent makes the parent's own world values derived as well.
  GameObject& grand = rt.create("grand");
  grand.setPosition({-1, 0.5f});
  grand.setRotation(15);
  GameObject& parent = rt.create("parent", &grand);
  // Position and rotation are set as world values under a turned grandparent, so the parent's
  // local values must be worked out from them; the scale alone is set locally.
  parent.setPosition(p.position);
  parent.setRotation(p.rotation);
  parent.setLocalScale(p.scale);

  GameObject& child = rt.create("child");
  // The child is still a root here, so what is set now is both its local and its world placement,
  // the one the reparenting has to keep.
  child.setPosition({1.5f, 2.5f, 0.25f});
  child.setRotation(10);
  child.setLocalScale({1, 3, 1});

  // With no second argument setParent keeps the world placement, so the child's local values must
  // change to make up for the parent's position, turn and scale.
  child.setParent(&parent);
  EXPECT_EQ(child.parent(), &parent);
  EXPECT_THAT(parent.children(), ElementsAre(&child));
  expectNear(child.position(), {1.5f, 2.5f, 0.25f});
  EXPECT_NEAR(child.rotation(), 10, 1e-3f);
  // The parent's scale is divided out: under the {2, 2, 2} case the child's local scale has to
  // halve for the world scale to stay {1, 3, 1}. The turned and stretched case checks that this
  // also holds where a full matrix would show a shear.
  expectNear(child.lossyScale(), {1, 3, 1});

  // It rides along with its parent from now on.
  parent.setPosition(parent.position() + Vec3{2, -1});
  // A move of the parent by (2, -1) in world space shifts the child by just as much, whatever the
  // parent's turn or scale: 1.5 + 2 = 3.5 and 2.5 - 1 = 1.5.
  expectNear(child.position(), {3.5f, 1.5f, 0.25f});

  // Read before detaching, because afterwards the parent no longer contributes and there would be
  // nothing left to compare with.
  const Vec3 world = child.position();
  const float worldRot = child.rotation();
  child.setParent(nullptr);
  EXPECT_THAT(parent.children(), IsEmpty());
  expectNear(child.position(), world);
  EXPECT_NEAR(child.rotation(), worldRot, 1e-3f);
  expectNear(child.lossyScale(), {1, 3, 1});
}

// The last argument names each instance after its Placement; GoogleTest needs such names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Engine, EngineReparenting,
                         testing::Values(Placement{"plain", {0, 0}, 0, {1, 1, 1}},
                                         Placement{"moved", {3, -2, 1}, 0, {1, 1, 1}},
                                         Placement{"quarterTurn", {0, 1}, 90, {1, 1, 1}},
                                         Placement{"turnedAndGrown", {2, 2}, 30, {2, 2, 2}},
                                         Placement{"stretched", {-1, 4}, 0, {2, 0.5f, 1}},
                                         Placement{"turnedAndStretched", {1, -3}, 45, {2, 0.5f, 1}},
                                         Placement{"mirrored", {0.5f, 0.5f}, -120, {-1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineHierarchy, ReparentingWithoutKeepingTheWorldKeepsTheLocalValues) {
  engine::Runtime rt;
  GameObject& parent = rt.create("parent");
  parent.setPosition({5, 0});
  parent.setRotation(90);
  GameObject& child = rt.create("child");
  child.setLocalPosition({1, 0});
  // The false asks for the local values to stay, so the object jumps in the world. The local (1,
  // 0) turned by 90 degrees is (0, 1), and with the parent's (5, 0) that gives (5, 1).
  child.setParent(&parent, false);
  expectNear(child.localPosition(), {1, 0});
  expectNear(child.position(), {5, 1});
  EXPECT_NEAR(child.rotation(), 90, 1e-4f);
}

TEST(EngineHierarchy, AnObjectCannotBecomeItsOwnDescendant) {
  engine::Runtime rt;
  GameObject& a = rt.create("a");
  GameObject& b = rt.create("b", &a);
  GameObject& c = rt.create("c", &b);
  // c is below b, which is below a, so this request would close a ring. It is refused without an
  // error: both parent links stay as they were.
  a.setParent(&c);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
  expectNear(c.position(), {0, 0}); // no loop to walk forever
}

TEST(EngineSprites, ANameSeenAsAViewStaysWhereItIsAsMoreNamesAreGiven) {
  // The renderer keeps views of sprite names across scene changes, which
  // give new names; short names live inside their string, so storage that
  // moves its strings would leave such a view pointing at freed memory.
  engine::Runtime rt;
  const engine::SpriteId ball = rt.sprite("ball");
  const std::string_view view = rt.spriteName(ball);
  const char* where = view.data();
  // A thousand new names are enough to make a growing store extend itself several times, which is
  // when strings that are moved would show.
  for (int i = 0; i < 1000; ++i) rt.sprite("sprite" + std::to_string(i));
  EXPECT_EQ(rt.spriteName(ball).data(), where);
  EXPECT_EQ(view, "ball");
  // Asking for a name already known gives back its first id and adds no second entry.
  EXPECT_EQ(rt.sprite("ball"), ball);
}

TEST(EngineHierarchy, NameTagAndLayerAreKept) {
  engine::Runtime rt;
  GameObject& o = rt.create("brick");
  o.setTag("Brick");
  // Layers are looked up by name, and the same name gives the same number each time; that is why
  // the calls below can be compared with this one.
  o.setLayer(rt.physics().layer("Ball"));
  EXPECT_EQ(o.name(), "brick");
  EXPECT_TRUE(o.compareTag("Brick"));
  EXPECT_FALSE(o.compareTag("brick"));
  EXPECT_EQ(o.layer(), rt.physics().layer("Ball"));
  EXPECT_NE(o.layer(), 0);
  EXPECT_EQ(rt.physics().layer("Default"), 0);
}

// ---- Showing and hiding ----------------------------------------------------

class EngineActive : public testing::Test {
protected:
  // The probe logs under the object's own name, so an entry reads as the frame number, the name
  // and the hook, such as "2 other.update". Entries made before the first frame carry 0.
  Probe& probe(GameObject& o) { return o.add<Probe>(journal, o.name()); }
  engine::Runtime rt;
  Journal journal;
};

TEST_F(EngineActive, HidingReachesTheShownObjectsBelowOnly) {
  GameObject& root = rt.create("root");
  GameObject& shown = rt.create("shown", &root);
  GameObject& hidden = rt.create("hidden", &root);
  GameObject& deep = rt.create("deep", &shown);
  GameObject& other = rt.create("other");
  for (GameObject* o : {&root, &shown, &hidden, &deep, &other}) probe(*o);
  // Hidden by its own flag before the first frame, so it must stay out of all that follows, both
  // when the root is hidden and when it is shown again.
  hidden.setActive(false);
  rt.frame(kDt);
  // Drops the entries of the setup and the first frame, leaving just what hiding the root writes.
  journal.clear();

  root.setActive(false);
  EXPECT_THAT(only(journal, "disable"),
              UnorderedElementsAre("1 root.disable", "1 shown.disable", "1 deep.disable"));
  EXPECT_FALSE(deep.activeInHierarchy());
  // Hiding a parent leaves the child's own flag alone. That flag is what lets the child come back
  // with the parent, while "hidden" stays away.
  EXPECT_TRUE(deep.activeSelf());

  root.setActive(false); // already hidden: nothing more
  // The journal was not cleared, so the three entries are those of the first call; a repeated hook
  // would make it more.
  EXPECT_EQ(only(journal, "disable").size(), 3u);

  journal.clear();
  rt.frame(kDt);
  EXPECT_THAT(only(journal, "update"), ElementsAre("2 other.update"));

  root.setActive(true);
  // Cleared after showing, so that entries written by the switch itself are gone and only those of
  // frame 3 are compared.
  journal.clear();
  rt.frame(kDt);
  EXPECT_THAT(only(journal, "update"), UnorderedElementsAre("3 root.update", "3 shown.update",
                                                            "3 deep.update", "3 other.update"));
}

TEST_F(EngineActive, AnObjectCreatedHiddenStartsWhenFirstShown) {
  GameObject& popup = rt.create("popup");
  // The object is hidden before it gets its probe. The awake hook runs all the same, while start
  // waits until the object has been shown.
  popup.setActive(false);
  probe(popup);
  rt.run(0.5f);
  EXPECT_THAT(journal, ElementsAre("0 popup.awake"));

  popup.setActive(true);
  rt.frame(kDt);
  // Half a second takes 30 frames, so the popup starts in frame 31. That time is also just 25
  // fixed steps, and the next 1/60 s is too short for another, so no fixed entry stands between
  // start and update.
  EXPECT_THAT(journal,
              ElementsAre("0 popup.awake", "31 popup.start", "31 popup.update", "31 popup.late"));
}

TEST_F(EngineActive, MovingUnderAShownParentStartsAnObjectThatWasHiddenByItsParent) {
  GameObject& drawer = rt.create("drawer");
  drawer.setActive(false);
  // The item's own flag stays on; it is hidden only through the drawer. A change of parent alone
  // can therefore show it, with no call to setActive.
  GameObject& item = rt.create("item", &drawer);
  probe(item);
  GameObject& shelf = rt.create("shelf");
  rt.frame(kDt);
  EXPECT_THAT(only(journal, "start"), IsEmpty());

  item.setParent(&shelf);
  rt.frame(kDt);
  // Awake ran when the probe was added, in frame 0, and start is made up for in frame 2. The fixed
  // entry is there because the second frame of 1/60 s completes the first 0.02 s step.
  EXPECT_THAT(only(journal, "item"), ElementsAre("0 item.awake", "2 item.start", "2 item.fixed",
                                                 "2 item.update", "2 item.late"));

  // And moving under a hidden parent hides it.
  journal.clear();
  item.setParent(&drawer);
  // The disable hook runs inside setParent itself: the entry still carries frame 2 and is there
  // before the next frame.
  EXPECT_THAT(journal, ElementsAre("2 item.disable"));
  rt.frame(kDt);
  EXPECT_THAT(only(journal, "update"), IsEmpty());
}

TEST_F(EngineActive, HidingDuringTheBuildOfAnObjectCallsNoHookOfABehaviourNotYetAwake) {
  // While a scene is being built, awake is held back until the builder has returned. The probe is
  // hidden before that, so a disable entry here would come from a behaviour that had not woken
  // yet.
  rt.addScene("S", [&](engine::Runtime& r) {
    GameObject& panel = r.create("panel");
    probe(panel);
    panel.setActive(false);
  });
  rt.loadSceneNow("S");
  EXPECT_THAT(journal, ElementsAre("0 panel.awake"));
}

// ---- Copies ----------------------------------------------------------------

// Behaviour fields of every kind a copy has to carry.
class Stats : public engine::BehaviourOf<Stats> {
public:
  int hits = 0;
  float speed = 0;
  std::string title;
  ObjRef flame;        // a child: re-pointed at the copy's child
  ObjRef field;        // outside the copy: stays
  Ref<Stats> me;       // this very behaviour: re-pointed
  Ref<Probe> flameBit; // a behaviour on a child: re-pointed
  // These counts are plain fields and are copied like the rest. A copy of a template starts from
  // 0, but a copy of a live object goes on from the source's counts.
  int awakes = 0, starts = 0, updates = 0;

  void awake() override { ++awakes; }
  void start() override { ++starts; }
  void update(float) override { ++updates; }
  // Called for a copy whose handles still hold the source's targets. Those that point inside the
  // copied tree are switched to their counterparts and the rest are left alone, so a handle field
  // added to this class has to be passed here as well.
  void remap(engine::Remap& m) override {
    m(flame);
    m(field);
    m(me);
    m(flameBit);
  }
};

class EngineSpawn : public testing::Test {
protected:
  // A ball-like template: behaviour fields, shapes, body, a child with its
  // own behaviour and a hidden child.
  GameObject& makeTemplate() {
    GameObject& t = rt.createTemplate("ball");
    t.setTag("Ball");
    t.setLayer(rt.physics().layer("Ball"));
    t.setLocalScale({0.5f, 0.5f, 1});
    t.addBody(engine::BodyType::Dynamic).setGravityScale(0);
    t.body()->setInterpolate(true);
    t.addCollider(engine::Collider::circle(0.5f));
    t.addCollider(engine::Collider::box({1, 2})).setSensor(true);
    t.addSprite(rt.sprite("ball"), {10, 20, 30, 255}, 3);
    // Created with the plain create call, the child belongs to the template because of its parent:
    // it doesn't run either, as the empty journal in the next test but one shows.
    GameObject& flame = rt.create("flame", &t);
    flame.setLocalPosition({0, -1});
    flame.add<Probe>(journal, "flame");
    GameObject& spark = rt.create("spark", &t);
    spark.setActive(false);
    Stats& s = t.add<Stats>();
    s.hits = 3;
    s.speed = 7.5f;
    s.title = "fire";
    // The four handles cover the cases remap must tell apart: a child object, an object outside
    // the tree, the behaviour itself and a behaviour on a child.
    s.flame = flame.handle();
    s.field = outside.handle();
    s.me = t.ref(&s);
    s.flameBit = flame.ref(flame.get<Probe>());
    return t;
  }

  engine::Runtime rt;
  Journal journal;
  // Must be declared after rt, since members are initialised in the order of declaration and this
  // one calls into the runtime.
  GameObject& outside = rt.create("field");
};

TEST_F(EngineSpawn, ACopyOfATemplateCarriesEverythingAndPointsIntoItself) {
  GameObject& tmpl = makeTemplate();
  // The position and the turn come from the call, while the scale is still the template's own.
  GameObject& copy = rt.spawn(tmpl, {2, 3}, 90);

  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(copy.name(), "ball");
  EXPECT_TRUE(copy.compareTag("Ball"));
  EXPECT_EQ(copy.layer(), tmpl.layer());
  expectNear(copy.position(), {2, 3});
  EXPECT_NEAR(copy.rotation(), 90, 1e-4f);
  expectNear(copy.localScale(), {0.5f, 0.5f, 1});

  ASSERT_EQ(copy.colliders().size(), 2u);
  EXPECT_EQ(copy.colliders()[0].kind(), engine::ShapeKind::Circle);
  EXPECT_FLOAT_EQ(copy.colliders()[0].radius(), 0.5f);
  EXPECT_FALSE(copy.colliders()[0].isSensor());
  EXPECT_EQ(copy.colliders()[1].kind(), engine::ShapeKind::Box);
  EXPECT_TRUE(copy.colliders()[1].isSensor());
  ASSERT_NE(copy.body(), nullptr);
  EXPECT_EQ(copy.body()->type(), engine::BodyType::Dynamic);
  EXPECT_EQ(copy.body()->gravityScale(), 0);
  EXPECT_TRUE(copy.body()->interpolate());
  ASSERT_NE(copy.sprite(), nullptr);
  EXPECT_EQ(copy.sprite()->order, 3);
  EXPECT_EQ(rt.spriteName(copy.sprite()->sprite), "ball");

  ASSERT_EQ(copy.children().size(), 2u);
  GameObject& flame = *copy.children()[0];
  GameObject& spark = *copy.children()[1];
  EXPECT_EQ(flame.name(), "flame");
  EXPECT_FALSE(flame.isTemplate());
  expectNear(flame.position(), {2.5f, 3}); // turned a quarter and halved with the copy
  EXPECT_FALSE(spark.activeSelf());

  Stats* s = copy.get<Stats>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->hits, 3);
  EXPECT_EQ(s->speed, 7.5f);
  EXPECT_EQ(s->title, "fire");
  EXPECT_EQ(s->flame.get(), &flame);
  EXPECT_EQ(s->field.get(), &outside);
  EXPECT_EQ(s->me.get(), s);
  EXPECT_EQ(s->flameBit.get(), flame.get<Probe>());
  ASSERT_NE(flame.get<Probe>(), nullptr);
  // Equal pointers here would mean that the copy shares the template's probe rather than having
  // one of its own.
  EXPECT_NE(flame.get<Probe>(), tmpl.children()[0]->get<Probe>());

  // The copy is its own: changing it leaves the template alone.
  s->hits = 9;
  copy.colliders()[1].setSensor(false);
  EXPECT_EQ(tmpl.get<Stats>()->hits, 3);
  EXPECT_TRUE(tmpl.colliders()[1].isSensor());
}

TEST_F(EngineSpawn, TemplatesNeverRunAndAreNotFoundButTheirCopiesAre) {
  GameObject& tmpl = makeTemplate();
  // Twelve frames and several fixed steps go by, time enough for a template that was wrongly
  // treated as live to wake, update or get a body.
  rt.run(0.2f);
  EXPECT_EQ(tmpl.get<Stats>()->awakes, 0);
  EXPECT_EQ(tmpl.get<Stats>()->updates, 0);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_THAT(rt.findWithTag("Ball"), IsEmpty());
  EXPECT_THAT(rt.findAll<Stats>(), IsEmpty());
  EXPECT_EQ(rt.physics().bodyCount(), 0);

  GameObject& copy = rt.spawn(tmpl, {0, 0});
  // A frame as long as the fixed step is sure to contain a step, whatever time was left over, so
  // the copy's body is in the world when bodies are counted.
  rt.frame(engine::Runtime::kFixedStep);
  EXPECT_EQ(copy.get<Stats>()->awakes, 1);
  EXPECT_EQ(copy.get<Stats>()->starts, 1);
  EXPECT_EQ(copy.get<Stats>()->updates, 1);
  EXPECT_THAT(rt.findWithTag("Ball"), ElementsAre(&copy));
  EXPECT_EQ(rt.physics().bodyCount(), 1);
}

TEST_F(EngineSpawn, ACopyOfALiveObjectCarriesItsCurrentValuesAndStartsItself) {
  GameObject& original = rt.spawn(makeTemplate(), {0, 0});
  rt.run(0.1f);
  // The reference is used again after the next spawn, so adding a copy must not move the
  // behaviours of existing objects.
  Stats& live = *original.get<Stats>();
  live.hits = 42;
  live.title = "changed";
  original.colliders()[0].setSensor(true);

  GameObject& copy = rt.spawn(original, {4, 0}, 0);
  Stats& s = *copy.get<Stats>();
  EXPECT_EQ(s.hits, 42);
  EXPECT_EQ(s.title, "changed");
  EXPECT_TRUE(copy.colliders()[0].isSensor());
  EXPECT_EQ(s.me.get(), &s);
  EXPECT_EQ(s.flame.get(), copy.children()[0]);

  // A copy is a new object: it wakes, starts and updates on its own (its
  // counters carry on from the source's values).
  EXPECT_EQ(s.awakes, live.awakes + 1);
  // Saved before the frame, because the original updates in it too and its own count would no
  // longer be the one the copy began with.
  const int starts = live.starts, updates = live.updates;
  rt.frame(kDt);
  EXPECT_EQ(s.starts, starts + 1);
  EXPECT_EQ(s.updates, updates + 1);
  // The run of 0.1 s took six frames, so the original's flame started in frame 1 and the copy's in
  // frame 7. Both write to the one journal, as the copied probe keeps its target.
  EXPECT_THAT(only(journal, "flame.start"), ElementsAre("1 flame.start", "7 flame.start"));
}

TEST_F(EngineSpawn, ACopyMadeInTheMemoryOfARemovedOneIsANewObjectAndOldHandlesStayAbsent) {
  GameObject& tmpl = makeTemplate();
  GameObject& first = rt.spawn(tmpl, {1, 0});
  rt.frame(kDt);
  Stats& firstStats = *first.get<Stats>();
  // Each change from here to the added text is something the template lacks, so any of them
  // turning up in a later copy would be a leftover from the removed object.
  firstStats.hits = 99;
  first.setTag("Gone");
  first.setLocalScale({3, 3, 3});
  first.addText({"left over"});
  const ObjRef oldHandle = first.handle();
  const Ref<Stats> oldRef = first.ref(&firstStats);
  // The serial tells objects apart even where a new one has the address of an old one, which a
  // pointer can't do.
  const std::uint64_t oldSerial = first.serial();
  first.destroy();
  // The removal is carried out at the end of this frame; before that the memory can't be given to
  // another object.
  rt.frame(kDt);

  // The memory comes back for the next copies: whichever objects they
  // land in, each is a copy of the template as if made fresh.
  std::vector<GameObject*> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(&rt.spawn(tmpl, {2, 0}));
  rt.frame(kDt);
  EXPECT_FALSE(oldHandle);
  EXPECT_FALSE(oldRef);
  for (GameObject* copy : copies) {
    EXPECT_NE(copy->serial(), oldSerial);
    EXPECT_TRUE(copy->handle());
    EXPECT_EQ(copy->name(), "ball");
    EXPECT_TRUE(copy->compareTag("Ball"));
    expectNear(copy->localScale(), {0.5f, 0.5f, 1});
    // The template has no text at all, so copying its fields over a reused object is not enough:
    // parts it lacks must be taken away too.
    EXPECT_EQ(copy->text(), nullptr);
    ASSERT_EQ(copy->children().size(), 2u);
    EXPECT_EQ(copy->children()[0]->parent(), copy);
    EXPECT_EQ(copy->colliders().size(), 2u);
    const Stats& s = *copy->get<Stats>();
    EXPECT_EQ(s.hits, 3);
    EXPECT_EQ(s.awakes, 1);
    EXPECT_EQ(s.starts, 1);
    EXPECT_EQ(s.me.get(), &s);
    EXPECT_EQ(s.flame.get(), copy->children()[0]);
  }
  EXPECT_THAT(rt.findWithTag("Gone"), IsEmpty());
  EXPECT_EQ(rt.findWithTag("Ball").size(), 3u);
  // The first body is gone and each copy has its own. This third frame brings the time to 0.05 s,
  // so a fixed step falls in it and the new bodies exist.
  EXPECT_EQ(rt.physics().bodyCount(), 3);
}

// ---- Removal at the end of the frame ---------------------------------------

class Controller : public engine::BehaviourOf<Controller> {
public:
  // A Ref rather than a plain pointer, so it reads as absent once the controller has been removed
  // instead of pointing at freed memory.
  static Ref<Controller> Instance;
  void awake() override {
    // The first controller to wake keeps the place. A new one gets it only if the old one is
    // already absent by then, so a scene change has to remove the old objects before it wakes the
    // new ones.
    if (!Instance) Instance = self();
  }
};
Ref<Controller> Controller::Instance;

class EngineRemoval : public testing::Test {
protected:
  // The static outlives each fixture, so it is emptied before and after a test; otherwise a handle
  // from one runtime would be seen in the next.
  EngineRemoval() { Controller::Instance = nullptr; }
  ~EngineRemoval() override { Controller::Instance = nullptr; }
  engine::Runtime rt;
  Journal journal;
};

TEST_F(EngineRemoval, LookupsAndHandlesFindAnObjectUntilTheEndOfItsFrame) {
  GameObject& brick = rt.create("brick");
  brick.setTag("Brick");
  Probe& p = brick.add<Probe>(journal, "brick");
  GameObject& chip = rt.create("chip", &brick);
  chip.setTag("Brick");
  const ObjRef handle = brick.handle();
  const Ref<Probe> probeRef = brick.ref(&p);
  const ObjRef chipHandle = chip.handle();

  struct Seen {
    std::size_t tagged = 0, probes = 0;
    bool one = false, handle = false, ref = false;
  };
  Seen inLate;
  GameObject& observer = rt.create("observer");
  Probe& watcher = observer.add<Probe>(journal, "observer");
  // The lookups are made in the late hook of the same frame in which the brick asks to be removed,
  // that is after the request but before it is carried out.
  watcher.onLate = [&](Probe&) {
    inLate = {rt.findWithTag("Brick").size(), rt.findAll<Probe>().size(),
              rt.findOneWithTag("Brick") != nullptr, static_cast<bool>(handle),
              static_cast<bool>(probeRef)};
  };
  rt.frame(kDt);

  // An object may ask for its own removal from inside its hook, since destroy only notes the
  // request and the behaviour goes on living until the frame ends.
  p.onUpdate = [](Probe& self) { self.gameObject().destroy(); };
  const std::size_t count = rt.objectCount();
  rt.frame(kDt);
  // Both the brick and its chip are still found, and the two probes are the brick's and the
  // observer's own.
  EXPECT_EQ(inLate.tagged, 2u);
  EXPECT_EQ(inLate.probes, 2u);
  EXPECT_TRUE(inLate.one);
  EXPECT_TRUE(inLate.handle);
  EXPECT_TRUE(inLate.ref);

  EXPECT_FALSE(handle);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_FALSE(chipHandle); // children go with it
  EXPECT_THAT(rt.findWithTag("Brick"), IsEmpty());
  EXPECT_EQ(rt.findOneWithTag("Brick"), nullptr);
  EXPECT_EQ(rt.findAll<Probe>().size(), 1u);
  // Two fewer, because the chip goes with the brick although nobody asked for it by name.
  EXPECT_EQ(rt.objectCount(), count - 2);

  rt.frame(kDt);
  // The update of frame 2, in which it asked to go, is the last one; frame 3 has none.
  EXPECT_THAT(only(journal, "brick.update"), ElementsAre("1 brick.update", "2 brick.update"));
  EXPECT_EQ(inLate.tagged, 0u);
}

TEST_F(EngineRemoval, RemovingTwiceOrAParentAndItsChildIsOneRemoval) {
  GameObject& parent = rt.create("parent");
  GameObject& child = rt.create("child", &parent);
  GameObject& keep = rt.create("keep");
  const ObjRef keepHandle = keep.handle();
  // The child is requested first and is then covered again by its parent's request, and the parent
  // is asked for twice. Counting any of them double would show in the object count.
  child.destroy();
  parent.destroy();
  parent.destroy();
  EXPECT_TRUE(child.removalRequested());
  rt.frame(kDt);
  EXPECT_EQ(rt.objectCount(), 1u);
  EXPECT_EQ(keepHandle.get(), &keep);
}

TEST_F(EngineRemoval, SurvivorsKeepTheirCreationOrderWhateverIsRemovedAndWhen) {
  // Removals requested in scrambled order, over several frames, with new
  // objects in between: lookups always list the survivors as created.
  std::vector<GameObject*> made;
  for (int i = 0; i < 8; ++i) {
    made.push_back(&rt.create("o" + std::to_string(i)));
    made.back()->setTag("Brick");
  }
  // Makes the lookup anew on each call and keeps names rather than pointers, so removed objects
  // are never touched.
  const auto names = [&] {
    std::vector<std::string> out;
    for (GameObject* o : rt.findWithTag("Brick")) out.push_back(o->name());
    return out;
  };
  made[5]->destroy();
  made[1]->destroy();
  made[6]->destroy();
  rt.frame(kDt);
  EXPECT_THAT(names(), ElementsAre("o0", "o2", "o3", "o4", "o7"));
  rt.create("late").setTag("Brick");
  made[7]->destroy();
  made[0]->destroy();
  rt.frame(kDt);
  EXPECT_THAT(names(), ElementsAre("o2", "o3", "o4", "late"));
  std::vector<std::string> all;
  // The object list itself must have the same order as the tag lookup, with the object made later
  // at the end.
  for (const auto& o : rt.objects()) all.push_back(o->name());
  EXPECT_THAT(all, ElementsAre("o2", "o3", "o4", "late"));
}

TEST_F(EngineRemoval, AStaticInstanceReadsAbsentOnceItsSceneIsGone) {
  rt.addScene("Game", [](engine::Runtime& r) { r.create("manager").add<Controller>(); });
  rt.addScene("Map", [](engine::Runtime& r) { r.create("map"); });

  rt.loadSceneNow("Game");
  ASSERT_TRUE(Controller::Instance);
  rt.frame(kDt);

  rt.loadSceneNow("Map");
  // Nothing reset the static here: the Game scene's manager was removed by the change, and the
  // handle noticed that by itself.
  EXPECT_FALSE(Controller::Instance);

  rt.loadSceneNow("Game");
  ASSERT_TRUE(Controller::Instance);
  EXPECT_EQ(Controller::Instance->gameObject().name(), "manager");

  // Reloading the same scene: the new controller takes over.
  const ObjRef before = Controller::Instance->gameObject().handle();
  rt.loadSceneNow("Game");
  ASSERT_TRUE(Controller::Instance);
  EXPECT_FALSE(before);
  // Exactly one controller is alive and it is the one the static names, so the reload left no old
  // one beside it.
  EXPECT_EQ(rt.findAll<Controller>(), std::vector<Controller*>{Controller::Instance.get()});
}

TEST_F(EngineRemoval, ARemovalRequestedOutsideAFrameIsHonouredByAnImmediateSceneChange) {
  rt.addScene("A", [](engine::Runtime& r) { r.create("a"); });
  GameObject& loose = rt.create("loose");
  GameObject& kept = rt.create("kept");
  // This mark would carry the object into the next scene, so the test also settles which one wins:
  // a removal already asked for does.
  rt.keepAcrossScenes(kept);
  loose.destroy();
  kept.destroy();
  rt.loadSceneNow("A");
  rt.frame(kDt); // must not touch the objects the scene change already removed
  EXPECT_EQ(rt.find("loose"), nullptr);
  EXPECT_EQ(rt.find("kept"), nullptr);
  EXPECT_NE(rt.find("a"), nullptr);
}

// ---- Lookups by tag ----------------------------------------------------------

// What findWithTag must return: a scan of every object in the runtime's order.
std::vector<GameObject*> scanForTag(const engine::Runtime& rt, std::string_view tag) {
  std::vector<GameObject*> out;
  // The list order of objects() is the measure here. Templates and objects hidden by themselves or
  // by a parent are left out, but one that waits for removal is still counted.
  for (const auto& o : rt.objects())
    if (!o->isTemplate() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

TEST(EngineTags, TheTagIndexAnswersAsAScanDoesThroughSpawnsRemovalsRetagsAndHiding) {
  engine::Runtime rt;
  GameObject& tmpl = rt.createTemplate("ball");
  tmpl.setTag("Ball");
  std::vector<GameObject*> made;
  // Indices 0, 3, 6 and 9 get "Ball" by copying the template, and 1, 4, 7 and 10 by setTag. The
  // two ways of joining the index are thus mixed, and its order must still be that of creation.
  for (int i = 0; i < 12; ++i) {
    GameObject& o = i % 3 == 0 ? rt.spawn(tmpl, {static_cast<float>(i), 0, 0})
                               : rt.create("thing " + std::to_string(i));
    if (i % 3 == 1) o.setTag("Ball");
    if (i % 3 == 2) o.setTag("Brick");
    made.push_back(&o);
  }
  auto check = [&](const char* when) {
    // "None" is never given to an object, so it checks the empty answer; the empty tag gets a
    // holder once a retag below clears one.
    for (const char* tag : {"Ball", "Brick", "None", ""}) {
      std::vector<GameObject*> visited;
      rt.forEachWithTag(tag, [&](GameObject& o) { visited.push_back(&o); });
      EXPECT_EQ(rt.findWithTag(tag), scanForTag(rt, tag)) << tag << ", " << when;
      EXPECT_EQ(visited, scanForTag(rt, tag)) << tag << ", " << when;
      const auto all = scanForTag(rt, tag);
      EXPECT_EQ(rt.findOneWithTag(tag), all.empty() ? nullptr : all.front()) << tag << ", " << when;
    }
  };
  check("made");
  // From here on the vector keeps pointers to removed objects, so the later steps must use other
  // indices than those already destroyed.
  made[0]->destroy(); // removals move others in the object list
  made[4]->destroy();
  rt.frame(kDt);
  check("after removals");
  made[2]->setTag("Ball"); // a retag joins in the object list's order
  made[5]->setTag("");
  // Its tag doesn't change, so the index may still hold it; the lookup has to leave it out because
  // it is hidden.
  made[7]->setActive(false);
  check("after retags");
  rt.spawn(tmpl, {});
  made[10]->destroy();
  rt.frame(kDt);
  check("after a spawn and a removal");
  // No frame follows, so the object is still live and both the scan and the index must go on
  // returning it.
  rt.destroy(*made[1]);
  check("while a removal waits for the end of the frame");
}

} // namespace
