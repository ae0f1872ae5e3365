// Physics over a real Box2D world: bodies and their objects, contacts and
// overlaps for both sides, sensors switched at run time, collision layers,
// and the pairs the game relies on (falling pickups, paddles on parents,
// balls that keep their speed).
#include "engine/runtime.h"
#include "support/probe.h"

#include "engine/box2d/box2d_2_2_adapter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

namespace {

using engine::BodyType;
using engine::Collider;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing_support::Journal;
using testing_support::only;
using testing_support::Probe;

// One fixed step, 0.02 s, so 50 steps are one second and a speed of 5 covers 0.1 units a step. The
// numbers in the tests below follow from this.
constexpr float kStep = engine::Runtime::kFixedStep;

// Tests set up objects with ball() and box(), advance the world with steps() and read the journal
// through contacts() and overlaps(). Each helper object has a probe logging under its name, so a
// meeting of two objects appears as two entries, one for each side.
class EnginePhysics : public testing::Test {
protected:
  // A dynamic ball that no gravity pulls.
  GameObject& ball(const std::string& name, Vec3 at, Vec2 velocity, float radius = 0.25f) {
    GameObject& o = rt.create(name);
    o.setPosition(at);
    engine::RigidBody& b = o.addBody(BodyType::Dynamic);
    b.setGravityScale(0);
    // Without this an off-centre hit could turn part of the ball's motion into spin, and the
    // speeds the tests expect would no longer hold.
    b.setFixedRotation(true);
    b.setVelocity(velocity);
    o.addCollider(Collider::circle(radius)).setMaterial({0, 1, 1});
    o.add<Probe>(journal, name);
    return o;
  }
  // A box; without a body type it is a plain shape (a static body).
  GameObject& box(const std::string& name, Vec3 at, Vec2 size,
                  std::optional<BodyType> type = std::nullopt) {
    GameObject& o = rt.create(name);
    o.setPosition(at);
    // With no type given only the collider is added, yet the object still counts as one body in
    // the world once a step has run.
    if (type) o.addBody(*type).setGravityScale(0);
    o.addCollider(Collider::box(size));
    o.add<Probe>(journal, name);
    return o;
  }
  // Frames of exactly one fixed step each.
  void steps(int n) {
    // A frame as long as the fixed step holds exactly one step, so a count of steps is also a
    // count of frames and no time is left over between them.
    for (int i = 0; i < n; ++i) rt.frame(kStep);
  }
  // Makes a filtered copy on each call, so a result taken earlier doesn't grow with the journal.
  Journal contacts() const { return only(journal, "contact:"); }
  Journal overlaps() const { return only(journal, "overlap:"); }

  engine::Runtime rt;
  Journal journal;
};

// ---- Bodies and their objects ------------------------------------------------

class EngineGravityScale : public EnginePhysics, public testing::WithParamInterface<float> {};

TEST_P(EngineGravityScale, GravityPullsABodyByItsScale) {
  const float scale = GetParam();
  rt.physics().setGravity({0, -10});
  GameObject& o = ball("o", {0, 0}, {0, 0});
  // Replaces the zero that ball() has set, so that gravity acts on this one by the tested amount.
  o.body()->setGravityScale(scale);
  steps(50);
  // After 50 steps of 0.02 s the speed is 10 times the scale. The distance is a little more than
  // the 5 units of the exact formula: 10 * 0.0004 * 1275 = 5.1 for scale 1, because each step
  // moves with the speed already raised.
  EXPECT_NEAR(o.body()->velocity().y, -10 * scale, 1e-3f);
  // Semi-implicit Euler: 50 steps of v += g dt; y += v dt.
  EXPECT_NEAR(o.position().y, -10 * scale * kStep * kStep * 50 * 51 / 2, 1e-3f);
  EXPECT_FLOAT_EQ(o.position().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineGravityScale, testing::Values(0.0f, 0.5f, 1.0f, 2.0f),
                         [](const auto& info) { return "scale" + std::to_string(info.index); });

struct Mover {
  const char* name;
  BodyType type;
};

void PrintTo(const Mover& c, std::ostream* os) { *os << c.name; }

class EngineMovingBody : public EnginePhysics, public testing::WithParamInterface<Mover> {};

TEST_P(EngineMovingBody, AVelocityCarriesTheObjectAndItsChildren) {
  rt.physics().setGravity({0, -10});
  GameObject& o = rt.create("o");
  o.setPosition({1, 2});
  engine::RigidBody& b = o.addBody(GetParam().type);
  b.setGravityScale(0);
  b.setVelocity({2, -1});
  o.addCollider(Collider::box({1, 1}));
  GameObject& child = rt.create("child", &o);
  child.setLocalPosition({0, 1});
  // The world has not stepped yet, so the velocity must be kept with the object and handed over
  // when its body is made.
  EXPECT_EQ(b.velocity(), (Vec2{2, -1})); // before it lives in the world too
  // One second at (2, -1) takes the object from (1, 2) to (3, 1). The child has no body and
  // follows by its local (0, 1), to (3, 2).
  steps(50);
  EXPECT_NEAR(o.position().x, 3, 1e-3f);
  EXPECT_NEAR(o.position().y, 1, 1e-3f);
  EXPECT_NEAR(child.position().x, 3, 1e-3f);
  EXPECT_NEAR(child.position().y, 2, 1e-3f);
  EXPECT_NEAR(b.velocity().x, 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineMovingBody,
                         testing::Values(Mover{"dynamic", BodyType::Dynamic},
                                         Mover{"kinematic", BodyType::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnginePhysics, InterpolatedBodiesAreDrawnBetweenTheirLastTwoSteps) {
  GameObject& smooth = ball("smooth", {0, 0}, {1, 0});
  smooth.body()->setInterpolate(true);
  GameObject& plain = ball("plain", {0, 5}, {1, 0});
  rt.frame(0.03f); // one step, half a step left over
  ASSERT_NEAR(rt.interpolationAlpha(), 0.5f, 1e-3f);
  // Time left over divided by the step: 0.03 - 0.02 = 0.01 s, half of 0.02 s.
  const float alpha = rt.interpolationAlpha();
  // The object's own position is that of the last finished step, 1 * 0.02, and is not affected by
  // the drawing between steps.
  EXPECT_NEAR(smooth.position().x, 0.02f, 1e-5f);
  // Halfway from 0 to 0.02. An alpha of 1 gives the newest step itself, and a body without
  // interpolation gives it for any alpha.
  EXPECT_NEAR(rt.physics().drawPosition(smooth, alpha).x, 0.01f, 1e-4f);
  EXPECT_NEAR(rt.physics().drawPosition(smooth, 1).x, 0.02f, 1e-5f);
  EXPECT_NEAR(rt.physics().drawPosition(plain, alpha).x, 0.02f, 1e-5f);
  EXPECT_FLOAT_EQ(rt.physics().drawPosition(plain, alpha).y, 5);
}

// ---- Contacts and overlaps -----------------------------------------------------

TEST_F(EnginePhysics, AContactReachesBothObjectsOnceAfterTheStep) {
  // The wall's near face is at 0.75 and the radius is 0.25, so they touch with the ball at x =
  // 0.5, after about five of the 50 steps. The rest of the time would show a contact that is
  // reported again and again.
  ball("ball", {0, 0}, {5, 0});
  box("wall", {1, 0}, {0.5f, 4});
  steps(50);
  EXPECT_THAT(contacts(), UnorderedElementsAre(testing::EndsWith("ball.contact:wall"),
                                               testing::EndsWith("wall.contact:ball")));
  // In the frame order: after the frame's fixed hooks, before its update.
  const std::string prefix = contacts()[0].substr(0, contacts()[0].find(' ')) + " ball.";
  Journal frame;
  // Keeps the ball's own entries of the frame in which the contact was logged; the frame number at
  // the start of the first contact entry picks them out.
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(frame),
               [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  EXPECT_THAT(frame, ElementsAre(prefix + "fixed", prefix + "contact:wall", prefix + "update",
                                 prefix + "late"));
  EXPECT_THAT(overlaps(), IsEmpty());
  EXPECT_LT(rt.find("ball")->body()->velocity().x, 0); // it bounced
}

struct SensorCase {
  const char* name;
  bool ballIsSensor;
  bool wallIsCircle;
};

void PrintTo(const SensorCase& c, std::ostream* os) { *os << c.name; }

class EngineSensor : public EnginePhysics, public testing::WithParamInterface<SensorCase> {};

TEST_P(EngineSensor, AnOverlapReachesBothObjectsAndNothingStops) {
  const SensorCase& c = GetParam();
  GameObject& b = ball("ball", {0, 0}, {5, 0});
  GameObject& wall = rt.create("wall");
  wall.setPosition({1, 0});
  wall.addCollider(c.wallIsCircle ? Collider::circle(0.5f) : Collider::box({0.5f, 4}));
  wall.add<Probe>(journal, "wall");
  (c.ballIsSensor ? b.colliders()[0] : wall.colliders()[0]).setSensor(true);
  // One second at speed 5 takes the ball right through the wall and out on the other side, so
  // entering, staying inside and leaving together must give just one overlap for each object.
  steps(50);
  EXPECT_THAT(overlaps(), UnorderedElementsAre(testing::EndsWith("ball.overlap:wall"),
                                               testing::EndsWith("wall.overlap:ball")));
  EXPECT_THAT(contacts(), IsEmpty());
  // A sensor pushes nothing, so the speed is still the one given, whichever of the two shapes is
  // the sensor.
  EXPECT_NEAR(b.body()->velocity().x, 5, 1e-4f);
  EXPECT_GT(b.position().x, 2);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineSensor,
                         testing::Values(SensorCase{"sensorWallBox", false, false},
                                         SensorCase{"sensorWallCircle", false, true},
                                         SensorCase{"sensorBall", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnginePhysics, ASensorSwitchTakesEffectAtTheNextStep) {
  GameObject& b = ball("ball", {0, 0}, {5, 0});
  GameObject& first = box("first", {1, 0}, {0.2f, 4});   // solid, turned into a sensor
  GameObject& second = box("second", {2, 0}, {0.2f, 4}); // a sensor, turned solid
  second.box()->setSensor(true);
  // One step puts the shapes into the world with their first settings. The ball is then at 0.1
  // with its edge at 0.35, short of the first box's face at 0.9, so both switches come before any
  // touch.
  steps(1);
  first.box()->setSensor(true);
  second.box()->setSensor(false);
  steps(60);
  // The ball bounces off the second and passes the first again on its way back.
  EXPECT_THAT(overlaps(), testing::IsSupersetOf({testing::EndsWith("ball.overlap:first"),
                                                 testing::EndsWith("first.overlap:ball")}));
  // The second box was a sensor only until the switch, so no overlap may name it. The first may
  // appear more than once, as the ball passes it both ways.
  EXPECT_THAT(overlaps(), testing::Each(testing::HasSubstr("first")));
  EXPECT_THAT(contacts(), UnorderedElementsAre(testing::EndsWith("ball.contact:second"),
                                               testing::EndsWith("second.contact:ball")));
  EXPECT_LT(b.body()->velocity().x, 0);
}

class EngineLayers : public EnginePhysics, public testing::WithParamInterface<bool> {};

// The balls close in from 2 units apart at 3 units a second each. If they collide they swap
// velocities, being equal in size and material, and the right one is sent to the wall; if not, the
// left one passes through and gets there instead.
TEST_P(EngineLayers, BallsOnOneLayerMeetOnlyWhileTheLayerCollidesWithItself) {
  const bool collide = GetParam();
  const int layer = rt.physics().layer("Ball");
  GameObject& left = ball("left", {-1, 0}, {3, 0});
  GameObject& right = ball("right", {1, 0}, {-3, 0});
  left.setLayer(layer);
  right.setLayer(layer);
  box("wall", {3, 0}, {0.5f, 4});
  steps(1); // the bodies exist before the switch changes
  rt.physics().setLayerCollision(layer, layer, collide);
  EXPECT_EQ(rt.physics().layersCollide(layer, layer), collide);
  // The switch is for one pair of layers: "Ball" against itself has changed, and "Ball" against
  // the default layer 0 must not have.
  EXPECT_TRUE(rt.physics().layersCollide(layer, 0));
  // The left ball needs 3.5 units to touch the wall at x = 2.5, about 58 steps at 0.06 each, so 75
  // are enough for either outcome.
  steps(75);
  const Journal balls = only(contacts(), "left.contact:right");
  if (collide) {
    EXPECT_EQ(balls.size(), 1u);
    EXPECT_LT(left.body()->velocity().x, 0);
  } else {
    EXPECT_THAT(balls, IsEmpty());
    EXPECT_GT(left.position().x, 0.5f); // passed through
  }
  // Either way a ball still meets the default layer's wall.
  EXPECT_THAT(only(contacts(), "wall."),
              testing::Contains(
                  testing::EndsWith("wall.contact:" + std::string(collide ? "right" : "left"))));
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineLayers, testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "colliding" : "switchedOff");
});

// ---- The pairs the game relies on ----------------------------------------------

struct PickupCase {
  const char* name;
  std::optional<BodyType> target; // none: a plain shape
  float pauseSeconds;             // the pickup hangs still this long first
};

void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class EnginePickup : public EnginePhysics, public testing::WithParamInterface<PickupCase> {};

TEST_P(EnginePickup, AFallingPickupMovedByCodeMeetsWhatItFallsOnto) {
  const PickupCase& c = GetParam();
  rt.physics().setGravity({0, -9.81f});
  GameObject& pickup = rt.create("pickup");
  pickup.setPosition({0.3f, 3});
  // Box2D makes contacts only where at least one of the two bodies is dynamic, so the pickup is
  // one even though code moves it; gravity is switched off to leave the motion to the hook alone.
  pickup.addBody(BodyType::Dynamic).setGravityScale(0);
  pickup.addCollider(Collider::box({0.4f, 0.4f})).setSensor(true);
  Probe& fall = pickup.add<Probe>(journal, "pickup");
  // The hook below holds this by reference, so it has to live until the last run of the test.
  float hung = 0;
  fall.onUpdate = [&](Probe& self) {
    const float dt = self.rt().deltaTime();
    // Hanging still gives the body time to fall asleep. Box2D looks for contacts only where a body
    // that isn't static is awake, so a pickup moved after the pause has to be woken for the
    // overlap to be found.
    if (hung < c.pauseSeconds) {
      hung += dt;
      return;
    }
    GameObject& o = self.gameObject();
    o.setPosition(o.position() - Vec3{0, 2.0f * dt, 0});
  };
  box("target", {0, -1}, {3, 0.3f}, c.target);
  // The shapes touch when the pickup's centre is at -0.65: a fall of 3.65 units at 2 a second, or
  // about 1.8 s. The 3 s after the pause carry it on through the target, and still each side hears
  // of it once.
  rt.run(c.pauseSeconds + 3.0f);
  EXPECT_THAT(overlaps(), UnorderedElementsAre(testing::EndsWith("pickup.overlap:target"),
                                               testing::EndsWith("target.overlap:pickup")));
  EXPECT_NEAR(pickup.position().x, 0.3f, 1e-5f); // only the code moved it
}

INSTANTIATE_TEST_SUITE_P(Engine, EnginePickup,
                         testing::Values(PickupCase{"ontoPaddle", BodyType::Kinematic, 0},
                                         PickupCase{"ontoFloor", std::nullopt, 0},
                                         PickupCase{"ontoStaticBody", BodyType::Static, 0},
                                         PickupCase{"ontoPaddleAfterPause", BodyType::Kinematic, 5},
                                         PickupCase{"ontoFloorAfterPause", std::nullopt, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnginePhysics, APaddleMovedByCodeReachesAPickupHangingStill) {
  GameObject& pickup = rt.create("pickup");
  pickup.setPosition({3, 0});
  pickup.addBody(BodyType::Dynamic).setGravityScale(0);
  pickup.addCollider(Collider::circle(0.2f)).setSensor(true);
  pickup.add<Probe>(journal, "pickup");
  GameObject& paddle = box("paddle", {-3, 0}, {1, 0.3f}, BodyType::Kinematic);
  rt.run(4.0f); // long enough for anything that sleeps to fall asleep
  // Set only after the long wait, so the paddle too has been at rest before it begins to move.
  paddle.get<Probe>()->onUpdate = [](Probe& self) {
    GameObject& o = self.gameObject();
    o.setPosition(o.position() + Vec3{3.0f * self.rt().deltaTime(), 0, 0});
  };
  // From x = -3 at 3 units a second the paddle touches the pickup at 2.3, after about 1.8 s, and
  // ends beyond it at 6, so it passes over the whole pickup once.
  rt.run(3.0f);
  EXPECT_THAT(overlaps(), UnorderedElementsAre(testing::EndsWith("pickup.overlap:paddle"),
                                               testing::EndsWith("paddle.overlap:pickup")));
}

TEST_F(EnginePhysics, AKinematicBodyRidesAlongWithItsMovingParent) {
  GameObject& holder = rt.create("holder");
  holder.setPosition({-3, 0});
  GameObject& paddle = rt.create("paddle", &holder);
  // Local to the holder, so the paddle stands at (-3, 1), level with the pickup, and nothing but
  // the holder's motion brings it there.
  paddle.setLocalPosition({0, 1});
  paddle.addBody(BodyType::Kinematic);
  paddle.addCollider(Collider::box({1, 0.3f}));
  paddle.add<Probe>(journal, "paddle");
  GameObject& pickup = rt.create("pickup");
  pickup.setPosition({3, 1});
  pickup.addBody(BodyType::Dynamic).setGravityScale(0);
  pickup.addCollider(Collider::circle(0.2f)).setSensor(true);
  pickup.add<Probe>(journal, "pickup");
  // The hook moves the holder, which has no body of its own. The paddle's body has to be brought
  // to its object's new world position before each step or it would stay behind.
  holder.add<Probe>(journal, "holder").onUpdate = [](Probe& self) {
    GameObject& o = self.gameObject();
    o.setPosition(o.position() + Vec3{3.0f * self.rt().deltaTime(), 0, 0});
  };
  // After 1.5 s the paddle is at x = 1.5 and its edge at 2, short of the pickup's edge at 2.8. One
  // second more takes it past that point, so the overlap must fall between the two checks.
  rt.run(1.5f);
  EXPECT_THAT(overlaps(), IsEmpty());
  rt.run(1.0f);
  EXPECT_THAT(overlaps(), UnorderedElementsAre(testing::EndsWith("pickup.overlap:paddle"),
                                               testing::EndsWith("paddle.overlap:pickup")));
  // The paddle's object went with its parent and was not pulled back.
  EXPECT_NEAR(paddle.position().x, holder.position().x, 1e-4f);
  EXPECT_NEAR(paddle.position().y, 1, 1e-4f);
}

TEST_F(EnginePhysics, AShapeMovedByCodeIsMetWhereItWasMovedTo) {
  GameObject& b = ball("ball", {0, 0}, {0, 5});
  GameObject& wall = box("wall", {5, 0}, {4, 0.5f});
  // Puts the wall's body into the world at its first place, so the move that follows has to reach
  // a body that already exists.
  steps(1);
  wall.setPosition({0, 2});
  // The wall's lower face is now at 1.75, so the ball turns back with its centre at about 1.5. Had
  // the body stayed at (5, 0), nothing would be in the way.
  steps(50);
  EXPECT_THAT(contacts(), testing::Contains(testing::EndsWith("ball.contact:wall")));
  EXPECT_LT(b.body()->velocity().y, 0);
}

struct BounceCase {
  float speed;
  float angleDegrees; // from the wall's normal
};

void PrintTo(const BounceCase& c, std::ostream* os) {
  *os << c.speed << " at " << c.angleDegrees << " deg";
}

class EngineBounce : public EnginePhysics, public testing::WithParamInterface<BounceCase> {};

TEST_P(EngineBounce, ARestitutionOneBallKeepsItsSpeedOffAStaticWall) {
  const BounceCase& c = GetParam();
  // The angle is taken from the wall's normal, which lies along x, so the cosine gives the part of
  // the speed that goes into the wall and the sine the part that slides along it.
  const float a = c.angleDegrees * engine::kDegToRad;
  const Vec2 v{c.speed * std::cos(a), c.speed * std::sin(a)};
  GameObject& b = ball("ball", {0, 0}, v, 0.15f);
  // Tall enough that a slanting ball doesn't miss it. The near face is at 0.85 and the radius is
  // 0.15, so the ball travels 0.7 units in x before the touch.
  box("wall", {1, 0}, {0.3f, 40});
  // Long enough to reach the wall and come off it.
  const float seconds = 1.0f / std::max(v.x, 1e-3f) * 2.0f + 0.5f;
  // Slow balls need the time: at 0.1 units a second the wall is reached after 7 s, and the run
  // lasts 20.5 s. The second argument makes each frame one fixed step.
  rt.run(std::min(seconds, 30.0f), kStep);
  ASSERT_THAT(contacts(), testing::Contains(testing::EndsWith("ball.contact:wall")));
  const Vec2 after = b.body()->velocity();
  // One percent of the speed is allowed, for slow and fast balls alike. The x part must turn round
  // and the y part stay, so neither friction nor a lost bounce goes unnoticed.
  EXPECT_NEAR(after.length(), c.speed, c.speed * 0.01f);
  EXPECT_NEAR(after.x, -v.x, c.speed * 0.01f);
  EXPECT_NEAR(after.y, v.y, c.speed * 0.01f);
}

// The speeds below 1 are the hard ones, because Box2D by default treats slower impacts as having
// no bounce. At 40 the ball covers 0.8 units a step, more than the wall's thickness of 0.3, so the
// hit has to be caught between two positions.
INSTANTIATE_TEST_SUITE_P(Engine, EngineBounce,
                         testing::Values(BounceCase{0.1f, 0}, BounceCase{0.3f, 0},
                                         BounceCase{0.8f, 0}, BounceCase{0.8f, 45},
                                         BounceCase{2, 30}, BounceCase{6, 0}, BounceCase{15, 60},
                                         BounceCase{40, 0}));

// ---- Changes while the world runs ------------------------------------------------

TEST_F(EnginePhysics, HiddenObjectsLeaveTheSimulationAndRemovedOnesLeaveTheWorld) {
  GameObject& b = ball("ball", {0, 0}, {5, 0});
  GameObject& wall = box("wall", {1, 0}, {0.2f, 4});
  steps(1);
  EXPECT_EQ(rt.physics().bodyCount(), 2);
  // Hidden after it has been simulated for a step, so the shape has to be taken out of a running
  // world and not just left out at the start.
  wall.setActive(false);
  steps(30);
  EXPECT_THAT(contacts(), IsEmpty());
  EXPECT_GT(b.position().x, 1.5f);
  wall.setPosition({5, 0}); // moved while hidden: it comes back where it is now
  wall.setActive(true);
  // The ball is at about 3.1 and the wall's face at 4.9, so they touch after some 16 of these
  // steps. A wall that came back at its old place would be behind the ball and never be hit.
  steps(30);
  EXPECT_THAT(contacts(), testing::Contains(testing::EndsWith("ball.contact:wall")));

  wall.destroy();
  // The body stays until the removal is carried out at the end of the frame, in step with the
  // object itself, which can also still be found until then.
  EXPECT_EQ(rt.physics().bodyCount(), 2);
  steps(1);
  EXPECT_EQ(rt.physics().bodyCount(), 1);
}

struct ShapeChange {
  const char* name;
  // Applied to a tiny sensor box beside the ball's path after it has been
  // simulated; afterwards the ball coming from below must meet it.
  void (*change)(GameObject&);
};

void PrintTo(const ShapeChange& c, std::ostream* os) { *os << c.name; }

class EngineShapeChange : public EnginePhysics, public testing::WithParamInterface<ShapeChange> {};

TEST_P(EngineShapeChange, ChangedShapesAreSimulatedFromTheNextStep) {
  // The ball rises along x = 0 and passes the target's height of 1 after 0.75 s, while the small
  // box at x = 2 is out of its reach. Only a change that widens the target can bring an overlap.
  ball("ball", {0, -2}, {0, 4});
  GameObject& target = rt.create("target");
  target.setPosition({2, 1});
  target.addCollider(Collider::box({0.1f, 0.1f})).setSensor(true);
  target.add<Probe>(journal, "target");
  // The small shape must have been simulated first, so that the change has to reach a shape the
  // world already holds.
  steps(2);
  GetParam().change(target);
  steps(100);
  EXPECT_THAT(overlaps(), testing::Contains(testing::EndsWith("ball.overlap:target")));
  // One for the ball and one for the target: a changed shape must not leave the old body behind.
  EXPECT_EQ(rt.physics().bodyCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineShapeChange,
    testing::Values(ShapeChange{"addCollider",
                                [](GameObject& o) {
                                  o.addCollider(Collider::box({6, 0.2f})).setSensor(true);
                                }},
                    ShapeChange{"setSize",
                                [](GameObject& o) {
                                  // A width of 6 around x = 2 covers -1 to 5 and so the ball's
                                  // path. The scaled cases come to the same width, as 60 * 0.1 =
                                  // 6.
                                  o.box()->setSize({6, 0.2f});
                                }},
                    ShapeChange{"scaleUp",
                                [](GameObject& o) {
                                  o.setLocalScale({60, 1, 1});
                                }},
                    ShapeChange{"parentScaleUp",
                                [](GameObject& o) {
                                  GameObject& parent = o.runtime().create("parent");
                                  parent.setPosition(o.position());
                                  // The parent is put at the target's position first, and joining
                                  // it keeps the world placement. Scaling the parent then widens
                                  // the target about its own centre instead of moving it away.
                                  o.setParent(&parent);
                                  parent.setLocalScale({60, 1, 1});
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnginePhysics, AShapeGrowingWhileItTouchesDoesNotBeginTheContactAgain) {
  // A ball growing in while it rests on the paddle: one contact, not one a step.
  GameObject& b = ball("ball", {0, 0.3f}, {0, 0}, 0.3f);
  // A fifth of the size gives a radius of 0.06, so the ball's underside is at 0.24, above the
  // paddle's top at 0.15. The contact therefore begins during the growth and not at the first
  // step.
  b.setLocalScale({0.2f, 0.2f, 1});
  box("paddle", {0, 0}, {2, 0.3f}, BodyType::Kinematic);
  steps(2);
  rt.tweens().scale(b, {1, 1, 1}, 0.5f);
  // The growth takes 25 steps, and the others show that the count stays the same at full size.
  // Each new size changes the simulated shape, which must carry on the contact it has.
  steps(40);
  EXPECT_THAT(only(contacts(), "ball."), ElementsAre(testing::EndsWith("ball.contact:paddle")));
}

struct BodyChange {
  const char* name;
  // Turns a plain shape that has been simulated into a moving body going
  // right at 1 unit a second.
  void (*change)(engine::Runtime&, GameObject&);
};

// Names the case in a failure message, where the function pointer alone would say nothing.
void PrintTo(const BodyChange& c, std::ostream* os) { *os << c.name; }

class EngineBodyChange : public EnginePhysics, public testing::WithParamInterface<BodyChange> {};

TEST_P(EngineBodyChange, ABodyGivenLaterReplacesTheOldOne) {
  GameObject& o = rt.create("o");
  o.addCollider(Collider::box({0.5f, 0.5f}));
  steps(2);
  // The collider alone has given the object a static body, which is the one each change has to
  // replace.
  ASSERT_EQ(rt.physics().bodyCount(), 1);
  GetParam().change(rt, o);
  steps(50);
  // Fifty steps at 1 unit a second make 1 unit, and 0.03 leaves room for a single step more or
  // less. Only x is checked, so a dynamic body may fall meanwhile without changing the result.
  EXPECT_NEAR(o.position().x, 1, 0.03f);
  EXPECT_EQ(rt.physics().bodyCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineBodyChange,
    testing::Values(BodyChange{"dynamic",
                               [](engine::Runtime&, GameObject& o) {
                                 o.addBody(BodyType::Dynamic).setVelocity({1, 0});
                               }},
                    BodyChange{"bodyAddedTwice",
                               [](engine::Runtime& rt, GameObject& o) {
                                 o.addBody(BodyType::Static);
                                 // A step between the two calls puts the static body into the
                                 // world, so the second one replaces a simulated body and not just
                                 // a setting that was never used.
                                 rt.frame(kStep);
                                 o.addBody(BodyType::Kinematic).setVelocity({1, 0});
                               }},
                    BodyChange{"staticTurnedKinematic",
                               [](engine::Runtime& rt, GameObject& o) {
                                 o.addBody(BodyType::Static);
                                 rt.frame(kStep);
                                 // Here the same body object changes its type in place, and the
                                 // velocity is set after that because a static body doesn't move.
                                 o.body()->setType(BodyType::Kinematic);
                                 o.body()->setVelocity({1, 0});
                               }},
                    BodyChange{"staticTurnedDynamic",
                               [](engine::Runtime& rt, GameObject& o) {
                                 o.addBody(BodyType::Static).setGravityScale(0);
                                 rt.frame(kStep);
                                 o.body()->setType(BodyType::Dynamic);
                                 o.body()->setVelocity({1, 0});
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Box2D is built with no-op step timers (engine/box2d): a step reads no
// clock, so its profile stays zero, and the world still steps.
TEST(EngineBox2dTimers, AreBoundToNoOpsInThisProgram) {
  // Uses Box2D directly, without the engine's runtime, so nothing but the library as it is linked
  // into this program is tested. The world owns its bodies and frees them at the end of the test.
  b2World world({0, -10});
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  body->CreateFixture(&circle, 1.0f);
  world.Step(0.02f, 8, 3);
  // The comparison with zero is exact on purpose: a timer that read a real clock would be likely
  // to leave some small value here.
  EXPECT_EQ(world.GetProfile().step, 0.0f);
  EXPECT_EQ(world.GetProfile().solve, 0.0f);
  // Shows that the step did its work and the zero times don't come from a world that stood still:
  // one step gives a speed of -0.2 and a height of about -0.004.
  EXPECT_LT(body->GetPosition().y, 0.0f);
}

} // namespace
