#include "engine/runtime.h"

#include <algorithm>
#include <limits>

#include "engine/widgets.h"

namespace engine {
namespace {

constexpr double kDefaultWallClockStart = 1767225600; // 2026-01-01T00:00:00Z

} // namespace

Runtime::Runtime()
    : store_(std::make_unique<MemoryStore>()), resources_(std::make_unique<MemoryResources>()),
      inputSource_(std::make_unique<ScriptedInput>()), physics_(std::make_unique<Physics>(*this)) {
  objects_.reserve(2048);
  drawables_.reserve(2048);
  drawChanges_.reserve(kMaxDrawChanges);
  updates_.reserve(256);
  fixedUpdates_.reserve(64);
  lateUpdates_.reserve(64);
  doomed_.reserve(64);
  timers_.reserve(32);
  sequences_.reserve(32);
  services_.wallClock = std::make_unique<SteppedWallClock>(*this, kDefaultWallClockStart);
  spare_.reserve(kMaxSpare);
  heldAnchors_.reserve(kMaxSpare);
  copyPairs_.reserve(16);
}

Runtime::~Runtime() {
  // Objects go first: their bodies belong to the physics world.
  std::vector<GameObject*> all;
  for (auto& o : objects_) all.push_back(o.get());
  destroyNow(all);
  for (auto& s : sequences_) s.handle.destroy();
}

SpriteId Runtime::sprite(std::string_view name) {
  for (std::size_t i = 1; i < spriteNames_.size(); ++i)
    if (spriteNames_[i] == name) return static_cast<SpriteId>(i);
  spriteNames_.emplace_back(name);
  return static_cast<SpriteId>(spriteNames_.size() - 1);
}

// --- Objects ---------------------------------------------------------------

std::unique_ptr<GameObject> Runtime::newObject(std::string_view name) {
  if (spare_.empty()) return std::make_unique<GameObject>(*this, std::string(name));
  std::unique_ptr<GameObject> o = std::move(spare_.back());
  spare_.pop_back();
  o->reuse(name, freeAnchor(std::move(o->anchor_)));
  return o;
}

std::shared_ptr<detail::Anchor> Runtime::freeAnchor(std::shared_ptr<detail::Anchor> old) {
  // Handles to the old object must stay absent.
  if (old.use_count() == 1) return old;
  for (auto& held : heldAnchors_)
    if (held.use_count() == 1) {
      std::swap(held, old);
      return old;
    }
  if (heldAnchors_.size() < kMaxSpare) heldAnchors_.push_back(std::move(old));
  return std::make_shared<detail::Anchor>();
}

void Runtime::keepSpare(std::unique_ptr<GameObject> o) {
  o->retire();
  if (spare_.size() < kMaxSpare) spare_.push_back(std::move(o));
}

void Runtime::reserveCopies(std::span<const CopyReserve> wanted) {
  // Per block size: how many behaviours of that size the copies need.
  std::vector<std::size_t> blocks;
  std::size_t objects = 0;
  auto count = [&](auto& self, const GameObject& o, std::size_t n) -> void {
    objects += n;
    for (const auto& b : o.behaviours_) {
      const std::size_t cls = detail::blockClass(b->footprint());
      if (blocks.size() <= cls) blocks.resize(cls + 1, 0);
      blocks[cls] += n;
    }
    for (const GameObject* c : o.children_) self(self, *c, n);
  };
  for (const CopyReserve& w : wanted)
    if (w.source) count(count, *w.source, w.count);
  for (std::size_t cls = 0; cls < blocks.size(); ++cls)
    if (blocks[cls] > 0) detail::reserveBlocks(cls * detail::kBlockStep, blocks[cls]);
  for (std::size_t i = 0; i < objects && spare_.size() < kMaxSpare; ++i)
    spare_.push_back(std::make_unique<GameObject>(*this, std::string()));
  // Some copies go while a handle still holds them (a brick broken in the
  // middle of its squash): free anchors for those.
  for (std::size_t i = 0; i < objects / 4 && heldAnchors_.size() < kMaxSpare; ++i)
    heldAnchors_.push_back(std::make_shared<detail::Anchor>());
}

void Runtime::registerObject(std::unique_ptr<GameObject> o) {
  o->index_ = objects_.size();
  o->serial_ = ++serials_;
  GameObject& ref = *o;
  objects_.push_back(std::move(o));
  if (!ref.tag_.empty()) tagged(ref);
}

// --- The tag index ---------------------------------------------------------

Runtime::TagList* Runtime::tagList(std::string_view tag) const {
  for (TagList& l : tags_)
    if (l.tag == tag) return &l;
  return nullptr;
}

const std::vector<GameObject*>& Runtime::taggedInOrder(std::string_view tag) const {
  static const std::vector<GameObject*> none;
  TagList* l = tagList(tag);
  if (!l) return none;
  if (!l->sorted) {
    std::sort(l->objects.begin(), l->objects.end(),
              [](const GameObject* a, const GameObject* b) { return a->index_ < b->index_; });
    l->sorted = true;
  }
  return l->objects;
}

void Runtime::tagged(GameObject& o) {
  if (o.tag_.empty()) return;
  TagList* l = tagList(o.tag_);
  if (!l) {
    l = &tags_.emplace_back(TagList{o.tag_, {}, true});
    l->objects.reserve(256); // a full field of bricks
  }
  // Objects mostly join at the end of the object list; a retag may not.
  if (!l->objects.empty() && l->objects.back()->index_ > o.index_) l->sorted = false;
  l->objects.push_back(&o);
}

void Runtime::untag(GameObject& o) {
  if (TagList* l = o.tag_.empty() ? nullptr : tagList(o.tag_)) std::erase(l->objects, &o);
}

GameObject& Runtime::create(std::string name, GameObject* parent) {
  auto o = newObject(name);
  GameObject& ref = *o;
  if (parent) {
    ref.template_ = parent->template_;
    ref.setParent(parent, false);
  }
  registerObject(std::move(o));
  return ref;
}

GameObject& Runtime::createTemplate(std::string name) {
  auto o = newObject(name);
  o->template_ = true;
  GameObject& ref = *o;
  registerObject(std::move(o));
  return ref;
}

void Runtime::listDrawable(GameObject& o) {
  if (o.template_ || (o.listed_ & GameObject::kListedDrawable)) return;
  o.listed_ |= GameObject::kListedDrawable;
  o.drawListing_ = ++drawListings_;
  drawables_.push_back(&o);
}

void Runtime::drawChanged(GameObject& o) {
  // Without a watcher the mark alone is kept, so that the next writes to
  // the object cost one test.
  o.drawChanged_ = true;
  if (!drawWatcher_ || drawChangesLost_) return;
  if (drawChanges_.size() == kMaxDrawChanges) {
    drawChangesLost_ = true;
    drawChanges_.clear();
    return;
  }
  drawChanges_.push_back({&o, o.serial_});
}

void Runtime::drawRemoved(GameObject& o) {
  // Its memory may go or be reused: what was noted of it names no object.
  if (o.drawChanged_)
    for (DrawChange& c : drawChanges_)
      if (c.object == &o) c.object = nullptr;
  if (!drawWatcher_ || drawChangesLost_) return;
  if (!o.drawChanged_) drawChanged(o);
  if (!drawChanges_.empty() && drawChanges_.back().object == &o)
    drawChanges_.back().object = nullptr;
}

void Runtime::watchDrawChanges(const void* watcher) {
  drawWatcher_ = watcher;
  drawChangesLost_ = false;
  drawChanges_.clear();
  for (GameObject* o : drawables_) o->drawChanged_ = false;
}

void Runtime::clearDrawChanges() {
  for (const DrawChange& c : drawChanges_)
    if (c.object) c.object->drawChanged_ = false;
  drawChanges_.clear();
}

void Runtime::behaviourAttached(Behaviour& b) {
  if (dynamic_cast<const Canvas*>(&b) && !(b.object_->listed_ & GameObject::kListedCanvas)) {
    b.object_->listed_ |= GameObject::kListedCanvas;
    canvases_.push_back(b.object_);
  }
  if (deferAwake_ > 0)
    pendingAwake_.push_back(&b);
  else
    awaken(b);
}

void Runtime::awaken(Behaviour& b) {
  if (b.awoken_ || b.object_->removalRequested_) return;
  b.awoken_ = true;
  b.awake();
  queueStart(b);
}

void Runtime::queueStart(Behaviour& b) {
  if (!b.started_) pendingStart_.push_back(&b);
}

void Runtime::flushAwakes(std::size_t first) {
  // Index loop: an awake may create more objects.
  for (std::size_t i = first; i < pendingAwake_.size(); ++i) awaken(*pendingAwake_[i]);
  pendingAwake_.resize(first);
}

void Runtime::activated(GameObject& o) {
  // Behaviours that never started because they were hidden start now.
  for (auto& b : o.behaviours_)
    if (b->awoken_ && !b->started_) queueStart(*b);
  for (auto* c : o.children_)
    if (c->active_) activated(*c);
}

GameObject& Runtime::copyTree(const GameObject& src, GameObject* parent, Remap::Pairs& pairs) {
  auto o = newObject(src.name_);
  GameObject& dst = *o;
  dst.tag_ = src.tag_;
  dst.layer_ = src.layer_;
  dst.active_ = src.active_;
  dst.localPos_ = src.localPos_;
  dst.localRot_ = src.localRot_;
  dst.localScale_ = src.localScale_;
  if (src.body_) dst.body_.emplace(*src.body_);
  for (const Collider& c : src.colliders_) dst.colliders_.emplace_back(c).owner_ = &dst;
  dst.sprite_ = src.sprite_;
  dst.text_ = src.text_;
  if (parent) {
    dst.parent_ = parent;
    parent->children_.push_back(&dst);
    ++parent->layoutVersion_;
  }
  registerObject(std::move(o));
  if (dst.sprite_ || dst.text_) {
    listDrawable(dst);
    dst.lookChanged();
  }
  pairs.emplace_back(&src, &dst);
  for (const GameObject* c : src.children_) copyTree(*c, &dst, pairs);
  return dst;
}

GameObject& Runtime::spawn(const GameObject& source, Vec3 position, float rotation) {
  // The list is needed only until the copy is wired up, before any awake
  // runs: a spawn from an awake may reuse it.
  Remap::Pairs& pairs = copyPairs_;
  pairs.clear();
  GameObject& root = copyTree(source, nullptr, pairs);
  root.localPos_ = position;
  root.localRot_ = rotation;
  const std::size_t firstOfCopy = pendingAwake_.size();
  ++deferAwake_;
  for (auto& [src, dst] : pairs)
    for (const auto& b : src->behaviours_) dst->attach(b->clone());
  Remap remap(pairs);
  for (auto& [src, dst] : pairs)
    for (const auto& b : dst->behaviours_) b->remap(remap);
  for (auto& [src, dst] : pairs) dst->markPhysicsDirty();
  --deferAwake_;
  // Only the copy wakes here: a spawn from an awake must not wake the rest
  // of a scene in the middle of that awake.
  if (deferAwake_ == 0) flushAwakes(firstOfCopy);
  return root;
}

void Runtime::destroy(GameObject& o) {
  if (o.removalRequested_) return;
  o.removalRequested_ = true;
  doomed_.push_back(&o);
  o.lookChanged(); // no longer drawn
}

GameObject& Runtime::rootOf(GameObject& o) {
  GameObject* root = &o;
  while (root->parent_) root = root->parent_;
  return *root;
}

void Runtime::keepAcrossScenes(GameObject& o) {
  // The root is marked, so that whatever hangs below it, now or later, stays.
  rootOf(o).persistent_ = true;
}

std::vector<GameObject*> Runtime::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachWithTag(tag, [&](GameObject& o) { out.push_back(&o); });
  return out;
}

GameObject* Runtime::findOneWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachWithTag(tag, [&](GameObject& o) {
    if (!found) found = &o;
  });
  return found;
}

GameObject* Runtime::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->template_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Runtime::destroyNow(std::vector<GameObject*>& doomed) {
  // Whole subtrees go; collect children after their parents.
  for (std::size_t i = 0; i < doomed.size(); ++i)
    for (auto* c : doomed[i]->children_)
      if (!c->removalRequested_ || std::find(doomed.begin(), doomed.end(), c) == doomed.end()) {
        c->removalRequested_ = true;
        doomed.push_back(c);
      }
  // In creation order (the object list's), never by address: the physics
  // world hands its freed slots to later bodies in the order they were
  // freed, so an order that followed the allocator would change the game.
  std::sort(doomed.begin(), doomed.end(),
            [](const GameObject* a, const GameObject* b) { return a->index_ < b->index_; });
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  auto dying = [](Behaviour* b) { return b->object_->removalRequested_; };
  std::erase_if(updates_, dying);
  std::erase_if(fixedUpdates_, dying);
  std::erase_if(lateUpdates_, dying);
  std::erase_if(pendingStart_, dying);
  std::erase_if(pendingAwake_, dying);
  bool listed = false;
  for (GameObject* o : doomed) {
    physics_->removed(*o);
    if (o->parent_ && !o->parent_->removalRequested_) {
      std::erase(o->parent_->children_, o);
      ++o->parent_->layoutVersion_;
    }
    listed = listed || o->listed_;
    if (o->listed_ & GameObject::kListedDrawable) drawRemoved(*o);
  }
  if (listed) {
    auto gone = [](const GameObject* o) { return o->removalRequested_; };
    std::erase_if(drawables_, gone);
    std::erase_if(canvases_, gone);
  }
  for (GameObject* o : doomed) o->anchor_->object = nullptr;
  if (doomed.empty()) return;
  for (TagList& l : tags_)
    std::erase_if(l.objects, [](const GameObject* o) { return o->removalRequested_; });
  // Survivors keep their order: the list stays in creation order, and so do
  // the lookups that walk it. Only the part after the first removal moves.
  const std::size_t first = doomed.front()->index_;
  doomed.clear();
  std::size_t kept = first;
  for (std::size_t i = first; i < objects_.size(); ++i) {
    if (objects_[i]->removalRequested_) {
      keepSpare(std::move(objects_[i]));
      continue;
    }
    if (kept != i) objects_[kept] = std::move(objects_[i]);
    objects_[kept]->index_ = kept;
    ++kept;
  }
  objects_.resize(kept);
}

// --- Delayed calls and sequences ------------------------------------------

void Runtime::scheduleCall(Behaviour& b, void (Behaviour::*op)(), float delay, float period) {
  timers_.push_back(Timer{b.gameObject().handle(), &b, op, time_ + delay, period, timerOrder_++});
}

void Runtime::runTimers() {
  // Calls scheduled while this runs wait for a later frame.
  const std::uint64_t cutoff = timerOrder_;
  for (;;) {
    Timer* next = nullptr;
    for (auto& t : timers_)
      if (t.order < cutoff && t.due <= time_ && t.owner &&
          (!next || t.due < next->due || (t.due == next->due && t.order < next->order)))
        next = &t;
    if (!next) break;
    Behaviour* target = next->target;
    auto op = next->op;
    if (next->period >= 0) {
      next->due += std::max(next->period, 1e-4f);
      next->order = timerOrder_++;
    } else {
      next->owner = nullptr; // spent
    }
    (target->*op)();
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.owner; });
}

void Runtime::park(Running& r) {
  auto& p = r.handle.promise();
  p.resumeAt = time_ + std::max(0.0f, p.waitSeconds);
  p.resumeFrame = frameCount_ + 1;
}

void Runtime::startSequence(Behaviour& b, Sequence seq) {
  Running r{b.gameObject().handle(), seq.release()};
  if (!r.handle) return;
  r.handle.resume(); // runs up to its first wait, as a call would
  if (r.handle.done()) {
    r.handle.destroy();
    return;
  }
  park(r);
  sequences_.push_back(r);
}

void Runtime::runSequences() {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    Running& r = sequences_[i];
    if (!r.owner) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    auto& p = r.handle.promise();
    if (frameCount_ < p.resumeFrame || time_ < p.resumeAt) continue;
    Sequence::Handle h = r.handle;
    h.resume(); // may start more sequences: `r` may dangle after this
    if (h.done()) {
      h.destroy();
      sequences_[i].handle = {};
    } else {
      park(sequences_[i]);
    }
  }
  std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
}

// --- Scenes ----------------------------------------------------------------

void Runtime::addScene(std::string name, SceneBuilder build) {
  scenes_[std::move(name)] = std::move(build);
}

void Runtime::loadScene(std::string_view name) { requestedScene_ = name; }

AsyncLoad& Runtime::loadSceneAsync(std::string_view name) {
  async_ = std::make_unique<AsyncLoad>();
  async_->scene = name;
  return *async_;
}

void Runtime::loadSceneNow(std::string_view name) { changeScene(std::string(name)); }

void Runtime::changeScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log_.line("Scene '", name, "' is not known; staying in '", sceneName_, "'");
    return;
  }
  // Removals already requested go first: the scene's removal below would
  // otherwise leave them queued after their objects are gone.
  if (!doomed_.empty()) destroyNow(doomed_);
  std::vector<GameObject*> leaving;
  for (auto& o : objects_)
    if (!rootOf(*o).persistent_) {
      o->removalRequested_ = true;
      leaving.push_back(o.get());
    }
  destroyNow(leaving);
  sceneName_ = name;
  fillsScreen_ = false;
  accumulator_ = 0;
  camera_.shake = {};
  ++sceneLoads_;
  // A loaded scene's objects wake once all of them exist.
  ++deferAwake_;
  it->second(*this);
  --deferAwake_;
  if (deferAwake_ == 0) flushAwakes();
}

void Runtime::notePress(std::string_view handler, std::string_view arg) {
  ++pressCount_;
  lastPressed_ = handler;
  lastPressedArg_ = arg;
}

void Runtime::setApplicationPaused(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  // An event, not a frame: index loop, as a handler may create objects.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.isTemplate() || o.removalRequested()) continue;
    for (std::size_t k = 0; k < o.behaviours().size(); ++k)
      o.behaviours()[k]->onApplicationPause(paused);
  }
}

// --- Frames ----------------------------------------------------------------

void Runtime::runStarts() {
  // Index loop: a start may spawn objects, which then start in this frame
  // after it.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    // An object whose removal was requested before its start never starts.
    if (b->started_ || b->object_->removalRequested_ || !b->object_->activeInHierarchy()) continue;
    b->started_ = true;
    const std::uint8_t h = b->hooks();
    if (h & kHookUpdate) updates_.push_back(b);
    if (h & kHookFixedUpdate) fixedUpdates_.push_back(b);
    if (h & kHookLateUpdate) lateUpdates_.push_back(b);
    b->start();
  }
  pendingStart_.clear();
}

void Runtime::fixedStep() {
  for (std::size_t i = 0; i < fixedUpdates_.size(); ++i)
    if (fixedUpdates_[i]->object_->activeInHierarchy()) fixedUpdates_[i]->fixedUpdate(kFixedStep);
  physics_->step(kFixedStep);
  physics_->dispatchContacts();
}

bool Runtime::resting() const {
  if (!pendingAwake_.empty() || !pendingStart_.empty() || !doomed_.empty() ||
      !requestedScene_.empty() || (async_ && !async_->isDone))
    return false;
  if (input_.touchCount() > 0 || input_.spaceDown() || input_.backDown()) return false;
  if (tweens_.active() > 0 || physics_->moving()) return false;
  for (const Running& r : sequences_)
    if (r.owner && r.handle && r.handle.promise().resumeAt <= time_) return false;
  auto animating = [](const std::vector<Behaviour*>& list) {
    for (const Behaviour* b : list)
      if (b->object_->activeInHierarchy() && b->animating()) return true;
    return false;
  };
  return !animating(updates_) && !animating(fixedUpdates_) && !animating(lateUpdates_);
}

double Runtime::dueIn() const {
  double next = serviceWake_ ? serviceWake_() : std::numeric_limits<double>::infinity();
  for (const Timer& t : timers_)
    if (t.owner) next = std::min(next, t.due - time_);
  for (const Running& r : sequences_)
    if (r.owner && r.handle) next = std::min(next, r.handle.promise().resumeAt - time_);
  return std::max(next, 0.0);
}

void Runtime::frame(float dt) {
  ++frameCount_;
  deltaTime_ = std::clamp(dt, 0.0f, maxDeltaTime_);
  // After rest the clock takes the whole gap (see "Rest" at the top); the
  // frame itself stays cut, as nothing moved meanwhile.
  time_ += dt > maxDeltaTime_ && resting() ? static_cast<double>(dt) : deltaTime_;
  realTime_ += std::max(dt, 0.0f);

  if (inputSource_)
    inputSource_->poll(input_);
  else
    input_.clear();
  if (pump_) pump_();

  runStarts();

  accumulator_ += deltaTime_;
  while (accumulator_ >= kFixedStep) {
    fixedStep();
    accumulator_ -= kFixedStep;
  }

  // The lists only change in runStarts and endOfFrame, so plain loops are safe.
  for (Behaviour* b : updates_)
    if (b->object_->activeInHierarchy()) b->update(deltaTime_);

  runTimers();
  runSequences();
  tweens_.advance(deltaTime_);

  for (Behaviour* b : lateUpdates_)
    if (b->object_->activeInHierarchy()) b->lateUpdate(deltaTime_);

  if (draw_) draw_();
  endOfFrame();
}

void Runtime::endOfFrame() {
  if (!doomed_.empty()) destroyNow(doomed_);
  if (async_ && !async_->isDone) {
    if (async_->progress < 0.9f) {
      async_->progress = 0.9f;
    } else if (async_->allowSceneActivation) {
      async_->progress = 1.0f;
      async_->isDone = true;
      requestedScene_ = async_->scene;
    }
  }
  if (!requestedScene_.empty()) {
    std::string name = std::move(requestedScene_);
    requestedScene_.clear();
    changeScene(name);
  }
}

void Runtime::reseed(std::uint64_t seed) {
  random_.reseed(seed);
  screenRandom_.reseed(~seed);
}

void Runtime::passTime(float dt) { realTime_ += std::max(dt, 0.0f); }

void Runtime::run(float seconds, float dt) {
  if (dt <= 0) return; // no time would ever pass
  const double end = time_ + seconds - dt * 0.5;
  while (time_ < end) frame(dt);
}

} // namespace engine
