#pragma once
// The game runtime: owns the scene objects and runs one frame at a time in
// this order, the only order behaviours may rely on:
//   1. input snapshot, then the platform services' queued events (the ad
//      network's, due reminders) through the service pump;
//   2. start of every behaviour created since the last frame (a loaded
//      scene's objects start after all of them were created; an object
//      spawned later starts on its first frame, after its spawner's code);
//   3. fixed physics steps of 0.02 s from an accumulator (capped): fixed
//      hooks, transforms into bodies, Box2D step, bodies into transforms,
//      then the queued contact and overlap hooks;
//   4. frame update of every active behaviour;
//   5. delayed calls that are due, timed sequences, tweens;
//   6. late update;
//   7. drawing (when a window is attached);
//   8. end of frame: removals take effect, then a requested scene change.
//      A new scene starts with no physics time owed: its fixed steps fall
//      on the same frames however long the screens before it were shown.
// Within a phase, behaviours run in the order they were created (for a
// loaded scene: the order its builder created them, awake of all before
// the first frame). A scene builder relies on that to wake a controller
// that others register with before the ones that look it up.
// Nothing depends on memory addresses: lookups return objects in creation
// order, and the end of a frame removes objects (from the list and the
// physics world) in creation order, so a seed and the same input replay a
// game on any allocator. The run's seed seeds two random sources: the
// levels draw from random(), the screens around them from screenRandom(),
// so a level plays the same however many screens were shown before it.
// Between frames (never inside one) what drives the run may put input in,
// load a scene at once, or let time pass with no frame (passTime: the game
// stands still under a full-screen ad); realTime() counts both kinds of
// step, and the wall clock and the ad network run on it.
//
// Rest: between frames, resting() tells that the next frame would change
// nothing unless input comes or something falls due: no tween running, no
// sequence waiting for the next frame, no body moving, nothing waiting to
// start or to be removed, no scene change asked for, no touch down, and no
// behaviour animating(). dueIn() is the game time until the next delayed
// call, timed sequence or service event (the ad network's timers, a due
// reminder). A window may then run no frames until input comes or dueIn()
// has passed; the frame it runs then puts all the time that passed on the
// clock (not cut to maxDeltaTime), so what falls due in the gap runs in
// that frame as it would have in one of the skipped ones. So a behaviour's
// update never waits for time to pass by watching the clock: it uses a
// delayed call, a sequence or a tween, or reports animating() meanwhile.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/remap.h"
#include "engine/resources.h"
#include "engine/scenes.h"
#include "engine/sequence.h"
#include "engine/services.h"
#include "engine/store.h"
#include "engine/tweens.h"

namespace engine {

class Runtime {
public:
  static constexpr float kFixedStep = 0.02f;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- Services -----------------------------------------------------------
  Store& store() { return *store_; }
  void setStore(std::unique_ptr<Store> s) { store_ = std::move(s); }
  const Resources& resources() const { return *resources_; }
  void setResources(std::unique_ptr<Resources> r) { resources_ = std::move(r); }
  Log& log() { return log_; }
  Random& random() { return random_; }
  // The draws of the screens around the levels (whether the map's daily
  // bonus opens by itself) come from a source of their own, so that a
  // level plays the same however many screens came before it.
  Random& screenRandom() { return screenRandom_; }
  // Seeds both sources from the run's seed.
  void reseed(std::uint64_t seed);
  Camera& camera() { return camera_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Physics& physics() { return *physics_; }
  Tweens& tweens() { return tweens_; }
  Services& services() { return services_; }
  const Services& services() const { return services_; }
  const InputState& input() const { return input_; }
  void setInputSource(std::unique_ptr<InputSource> src) { inputSource_ = std::move(src); }
  InputSource* inputSource() const { return inputSource_.get(); }
  // Sprite names to ids (0 is "no sprite"); the renderer draws by name.
  // A name, once given, stays where it is for the runtime's life: views of
  // it (the renderer's, on its painting threads too) survive new names.
  SpriteId sprite(std::string_view name);
  const std::string& spriteName(SpriteId id) const { return spriteNames_[id]; }
  std::size_t spriteCount() const { return spriteNames_.size(); }

  // --- Clock --------------------------------------------------------------
  float deltaTime() const { return deltaTime_; }
  float fixedDeltaTime() const { return kFixedStep; }
  double time() const { return time_; }
  // Seconds the run has lasted: every frame's time as given (before the
  // cut to maxDeltaTime) and the time that passed while the game stood
  // still. The wall clock and the ad network run on it.
  double realTime() const { return realTime_; }
  // Time passes while no frame runs (the game stands still under a
  // full-screen ad): only the real time moves.
  void passTime(float dt);
  long long frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // A frame longer than this is cut to it, so a stall does not run a burst
  // of physics steps.
  float maxDeltaTime() const { return maxDeltaTime_; }
  void setMaxDeltaTime(float s) { maxDeltaTime_ = s; }
  // Fraction of a fixed step accumulated but not yet simulated.
  float interpolationAlpha() const { return static_cast<float>(accumulator_ / kFixedStep); }

  // --- Objects ------------------------------------------------------------
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // A template: never updated, drawn or simulated; spawned copies are live.
  GameObject& createTemplate(std::string name);
  // Deep copy of an object or template with its children, parts and
  // behaviour fields, placed at a world position and rotation.
  GameObject& spawn(const GameObject& source, Vec3 position, float rotation = 0);
  void destroy(GameObject& o);
  // Sets memory aside for the copies play will spawn (each source's
  // objects and behaviours, `count` times, on top of what is already set
  // aside, up to a level's worth), so that spawning in the middle of play
  // takes nothing from the heap. Removed objects give their memory back
  // for later copies too; this covers the first ones.
  struct CopyReserve {
    const GameObject* source;
    std::size_t count;
  };
  void reserveCopies(std::span<const CopyReserve> wanted);
  // Kept across scene changes (the object's root is kept).
  void keepAcrossScenes(GameObject& o);

  // Lookups (active, non-template objects; objects whose removal was
  // requested this frame are still found), in creation order. By tag they
  // go through an index of the tagged objects; by name, type or the empty
  // tag they scan every object: use those at events.
  std::vector<GameObject*> findWithTag(std::string_view tag) const;
  GameObject* findOneWithTag(std::string_view tag) const;
  // Visits what findWithTag returns, in the same order, without a copy;
  // the visit must not create objects or change tags (removal is fine).
  template <class Visit> void forEachWithTag(std::string_view tag, Visit&& visit) const;
  GameObject* find(std::string_view name) const;
  template <class T> std::vector<T*> findAll() const;
  std::size_t objectCount() const { return objects_.size(); }
  // Every object, templates and hidden ones included, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // The objects carrying a sprite or a text, and those carrying a canvas
  // (hidden ones included, templates not), in creation order: what a
  // renderer walks each frame, so a scene's many widgets and bodiless
  // objects cost it nothing.
  const std::vector<GameObject*>& drawables() const { return drawables_; }
  const std::vector<GameObject*>& canvases() const { return canvases_; }

  // What changed among the drawables, for one renderer that keeps its draw
  // list between frames: each drawable whose look may differ since the
  // changes were last taken, once (a part reached for writing, a transform
  // set on it or on a parent, shown or hidden, listed, its removal asked
  // for), and each whose removal took effect (no object, its serial).
  // Nothing is kept until a watcher asks; one watcher at a time (a new one
  // takes over). A list that outgrows its room is dropped and lost() says
  // so until the next watch: the watcher then rebuilds its list whole.
  struct DrawChange {
    GameObject* object; // null: removed
    std::uint64_t serial;
  };
  // Starts afresh for `watcher`: nothing noted yet.
  void watchDrawChanges(const void* watcher);
  bool watchesDrawChanges(const void* watcher) const { return drawWatcher_ == watcher; }
  std::span<const DrawChange> drawChanges() const { return drawChanges_; }
  bool drawChangesLost() const { return drawChangesLost_; }
  // The watcher took them: the next change of any drawable is noted again.
  void clearDrawChanges();

  // Button presses taken so far, and the handler (with its argument) of the
  // last one: a script sees whether its tap arrived, also when the press
  // took its button away.
  std::uint64_t pressCount() const { return pressCount_; }
  const std::string& lastPressed() const { return lastPressed_; }
  const std::string& lastPressedArg() const { return lastPressedArg_; }
  void notePress(std::string_view handler, std::string_view arg);

  // --- Scenes -------------------------------------------------------------
  void addScene(std::string name, SceneBuilder build);
  // Changes scene at the end of the current frame.
  void loadScene(std::string_view name);
  AsyncLoad& loadSceneAsync(std::string_view name);
  // Changes scene now (start-up, tests); not from inside a frame.
  void loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  // Whether the scene shown lays itself out on any portrait shape (the
  // start screen, the map) and so takes the whole of a tall window; the
  // others (the level, whose field keeps its proportions) keep the 9:16
  // play area. Every scene load starts without it; its builder asks.
  bool fillsScreen() const { return fillsScreen_; }
  void setFillsScreen(bool fill) { fillsScreen_ = fill; }
  // How many scenes have been loaded (a reload of the same scene counts).
  std::uint64_t sceneLoads() const { return sceneLoads_; }
  bool hasScene(std::string_view name) const { return scenes_.count(std::string(name)) != 0; }

  // --- Frames -------------------------------------------------------------
  void frame(float dt);
  // Runs frames of dt until `seconds` of game time have passed.
  void run(float seconds, float dt = 1.0f / 60.0f);
  void setDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
  // Delivers what the platform services queued since the last frame; their
  // handlers run as part of the frame, so objects they create start in it.
  void setServicePump(std::function<void()> pump) { pump_ = std::move(pump); }
  // Seconds until the services have something to deliver (infinity: none
  // waits); part of dueIn().
  void setServiceWake(std::function<double()> wake) { serviceWake_ = std::move(wake); }
  // See "Rest" at the top.
  bool resting() const;
  double dueIn() const;
  // The app leaving the foreground (a window losing focus or minimised) or
  // coming back: every behaviour hears it once per change. Between frames.
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

private:
  friend class GameObject;
  friend class Behaviour;
  struct Timer {
    ObjRef owner;
    Behaviour* target;
    void (Behaviour::*op)();
    double due;
    float period; // < 0: one-shot
    std::uint64_t order;
  };
  struct Running {
    ObjRef owner;
    Sequence::Handle handle;
  };

  // A new object, in the memory of a removed one when there is one.
  std::unique_ptr<GameObject> newObject(std::string_view name);
  void registerObject(std::unique_ptr<GameObject> o);
  void listDrawable(GameObject& o);
  void drawChanged(GameObject& o);
  void drawRemoved(GameObject& o);
  // A removed object's memory, kept for a later one.
  void keepSpare(std::unique_ptr<GameObject> o);
  // An anchor for a reused object: its old one when no handle holds that
  // any more, else one set aside whose handles are all gone.
  std::shared_ptr<detail::Anchor> freeAnchor(std::shared_ptr<detail::Anchor> old);
  // The tag index: every tagged object (templates and hidden ones too) by
  // tag, sorted by place in objects_ when asked.
  struct TagList {
    std::string tag;
    std::vector<GameObject*> objects;
    bool sorted = true;
  };
  TagList* tagList(std::string_view tag) const;
  const std::vector<GameObject*>& taggedInOrder(std::string_view tag) const;
  void tagged(GameObject& o);
  void untag(GameObject& o);
  void behaviourAttached(Behaviour& b);
  void awaken(Behaviour& b);
  void queueStart(Behaviour& b);
  void activated(GameObject& o);
  // Wakes the behaviours queued from index `first` on.
  void flushAwakes(std::size_t first = 0);
  // Whether an object stays across scene changes is its root's choice.
  static GameObject& rootOf(GameObject& o);
  void runStarts();
  void fixedStep();
  void runTimers();
  void runSequences();
  void endOfFrame();
  void destroyNow(std::vector<GameObject*>& doomed);
  void changeScene(const std::string& name);
  void scheduleCall(Behaviour& b, void (Behaviour::*op)(), float delay, float period);
  void startSequence(Behaviour& b, Sequence seq);
  void park(Running& r);
  GameObject& copyTree(const GameObject& src, GameObject* parent, Remap::Pairs& pairs);

  std::unique_ptr<Store> store_;
  std::unique_ptr<Resources> resources_;
  Log log_;
  Random random_;
  Random screenRandom_{~std::uint64_t{1}};
  Camera camera_;
  Screen screen_;
  Services services_;
  InputState input_;
  std::unique_ptr<InputSource> inputSource_;
  std::deque<std::string> spriteNames_{""};
  Tweens tweens_;
  std::unique_ptr<Physics> physics_;

  float deltaTime_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  long long frameCount_ = 0;
  int targetFrameRate_ = 60;
  float maxDeltaTime_ = 0.25f;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> drawables_, canvases_;
  static constexpr std::size_t kMaxDrawChanges = 4096;
  std::vector<DrawChange> drawChanges_;
  const void* drawWatcher_ = nullptr;
  bool drawChangesLost_ = false;
  std::uint64_t drawListings_ = 0;
  // Removed objects, ready for reuse (a level's worth at most).
  static constexpr std::size_t kMaxSpare = 512;
  std::vector<std::unique_ptr<GameObject>> spare_;
  // Anchors of removed objects that handles still held when they were
  // reused (a tween's target, a reference kept by a behaviour).
  std::vector<std::shared_ptr<detail::Anchor>> heldAnchors_;
  std::uint64_t serials_ = 0, sceneLoads_ = 0;
  Remap::Pairs copyPairs_; // the spawn in progress: source and copy of each object
  mutable std::vector<TagList> tags_;
  int deferAwake_ = 0;
  std::vector<Behaviour*> pendingAwake_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> updates_, fixedUpdates_, lateUpdates_;
  std::vector<GameObject*> doomed_;
  std::vector<Timer> timers_;
  std::uint64_t timerOrder_ = 0;
  std::vector<Running> sequences_;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  bool fillsScreen_ = false;
  std::string requestedScene_;
  bool applicationPaused_ = false;
  std::uint64_t pressCount_ = 0;
  std::string lastPressed_, lastPressedArg_;
  std::unique_ptr<AsyncLoad> async_;
  std::function<void()> draw_;
  std::function<void()> pump_;
  std::function<double()> serviceWake_;
};

template <class Visit> void Runtime::forEachWithTag(std::string_view tag, Visit&& visit) const {
  // Untagged objects are most of them: those are not indexed.
  if (tag.empty()) {
    for (const auto& o : objects_)
      if (!o->isTemplate() && o->tag().empty() && o->activeInHierarchy()) visit(*o);
    return;
  }
  for (GameObject* o : taggedInOrder(tag))
    if (!o->isTemplate() && o->activeInHierarchy()) visit(*o);
}

template <class T> std::vector<T*> Runtime::findAll() const {
  std::vector<T*> out;
  for (const auto& o : objects_)
    if (!o->isTemplate() && o->activeInHierarchy()) {
      if constexpr (std::is_base_of_v<BehaviourOf<T>, T>) {
        for (const auto& b : o->behaviours())
          if (b->kind() == T::kindKey()) out.push_back(static_cast<T*>(b.get()));
      } else {
        for (const auto& b : o->behaviours())
          if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
      }
    }
  return out;
}

} // namespace engine
