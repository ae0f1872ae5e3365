/*
 * Turns the widget tree into rectangles and touches into button presses. Going down from a canvas,
 * each widget's frame comes from its parent's, giving a place in canvas units; the canvas's
 * mapping carries that to screen points, and hit tests go back through the same mapping.
 * Canvas::update asks tapAt across every listed canvas and then keeps only its own buttons, so one
 * touch presses on one canvas. A panel counts as opening while its guard time or its Animator
 * runs, and until then it takes the taps meant for its buttons. Slider values, cull groups for
 * tall canvases and particle bursts complete the parts.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/remap.h"
#include "engine/runtime.h"

namespace engine {

// --- Scale and layout ---------------------------------------------------------

UiScale UiScale::of(const Screen& s) {
  // The smaller ratio lets the whole reference area fit, and the spare room is split evenly. A
  // screen three times the reference in width and twice in height gets scale 2 and half a
  // reference width of margin on each side.
  const float k = std::min(s.width / kUiReference.x, s.height / kUiReference.y);
  return {k, {(s.width - kUiReference.x * k) / 2, (s.height - kUiReference.y * k) / 2}};
}

Rect UiScale::rectToScreen(const Rect& r) const {
  const Vec2 p = toScreen(Vec2{r.x, r.y});
  return {p.x, p.y, r.w * scale, r.h * scale};
}

Rect layoutRect(const Widget& w, Vec3 pos, const Rect& parent) {
  // Where the anchors coincide the span is 0 and size is the full size; where they are apart size
  // is added to the stretched part. In a parent 100 wide at x 0, anchors 0 and 1, size -20, pivot
  // 0.5 and position 0 give width 80 and x 50 - 40 = 10.
  const Vec2 span{w.anchorMax.x - w.anchorMin.x, w.anchorMax.y - w.anchorMin.y};
  const float width = parent.w * span.x + w.size.x;
  const float height = parent.h * span.y + w.size.y;
  const float refX = parent.x + parent.w * (w.anchorMin.x + span.x * w.pivot.x);
  const float refY = parent.y + parent.h * (w.anchorMin.y + span.y * w.pivot.y);
  return {refX + pos.x - width * w.pivot.x, refY + pos.y - height * w.pivot.y, width, height};
}

namespace detail {

Frame childFrame(const Frame& f, const Widget& w, const GameObject& o, WidgetPlace& place) {
  const Rect local = layoutRect(w, o.localPosition(), f.parent);
  const Vec2 pivot{local.x + local.w * w.pivot.x, local.y + local.h * w.pivot.y};
  const Vec3 ls = o.localScale();
  Frame next;
  next.parent = local;
  next.scale = {f.scale.x * ls.x, f.scale.y * ls.y};
  next.offset = {f.offset.x + pivot.x * (1 - ls.x) * f.scale.x,
                 f.offset.y + pivot.y * (1 - ls.y) * f.scale.y};
  next.alpha = f.alpha * std::clamp(w.alpha, 0.0f, 1.0f);
  const Vec2 a = next.map({local.x, local.y});
  const Vec2 b = next.map({local.x + local.w, local.y + local.h});
  // A negative scale swaps the corners, so the rect is rebuilt from the lesser one to keep its
  // width and height from going negative.
  place.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  place.scale = next.scale;
  place.natural = {local.w, local.h};
  place.alpha = next.alpha;
  return next;
}

} // namespace detail

// Collects the objects from the widget up to its canvas, then works back down, since each frame
// needs its parent's. Gives nothing without a canvas, without a Widget on the object itself, or
// when 32 or more objects, the widget included, lie below the canvas. canvasOut is written only on
// success.
std::optional<WidgetPlace> placeOf(const GameObject& widget, const Canvas** canvasOut) {
  constexpr std::size_t kMaxDepth = 32;
  std::array<const GameObject*, kMaxDepth> chain{};
  std::size_t n = 0;
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &widget; o && n < kMaxDepth; o = o->parent()) {
    if ((canvas = o->get<Canvas>())) break;
    chain[n++] = o;
  }
  if (!canvas || !widget.get<Widget>()) return std::nullopt;
  if (canvasOut) *canvasOut = canvas;
  detail::Frame f = canvasFrame(*canvas);
  WidgetPlace place;
  // Objects without a Widget are passed over, so their own position and scale do not affect what
  // is below them.
  for (std::size_t i = n; i-- > 0;)
    if (const Widget* w = chain[i]->get<Widget>()) f = detail::childFrame(f, *w, *chain[i], place);
  return place;
}

std::optional<Vec2> screenCenterOf(const GameObject& widget, const Screen& screen) {
  const Canvas* canvas = nullptr;
  auto place = placeOf(widget, &canvas);
  if (!place) return std::nullopt;
  return canvas->mapping(screen).toScreen(place->rect.center());
}

std::optional<Vec3> worldCenterOf(const GameObject& widget, const Camera& camera,
                                  const Screen& screen) {
  auto p = screenCenterOf(widget, screen);
  if (!p) return std::nullopt;
  // The screen point is given depth 0 and the result is put back on the z = 0 plane, whatever
  // depth the camera conversion yields.
  Vec3 w = camera.screenToWorld({p->x, p->y, 0}, screen);
  w.z = 0;
  return w;
}

GameObject& makeWidget(Runtime& rt, GameObject& parent, std::string name, Vec2 anchor,
                       Vec2 position, Vec2 size) {
  GameObject& o = rt.create(std::move(name), &parent);
  o.setLocalPosition({position.x, position.y, 0});
  Widget& w = o.add<Widget>();
  // Equal anchors mean no stretching: the widget keeps exactly the given size whatever its
  // parent's size.
  w.anchorMin = w.anchorMax = anchor;
  w.size = size;
  return o;
}

// --- Canvas: where it lies, touches into presses -----------------------------

Rect Canvas::rect() const {
  if (space == CanvasSpace::World) return {};
  // The whole screen in reference units: the reference area, centred, and
  // the margins a screen of another shape has beside it (none at 9:16),
  // so that what is anchored to an edge sits on the screen's edge.
  const UiScale m = UiScale::of(rt().screen());
  // Offsets under half a screen point count as rounding, so a screen of very nearly the reference
  // shape gets the exact reference rect.
  if (std::fabs(m.offset.x) < 0.5f && std::fabs(m.offset.y) < 0.5f)
    return {0, 0, kUiReference.x, kUiReference.y};
  const Vec2 a = m.toReference({0, 0});
  const Screen& s = rt().screen();
  const Vec2 b = m.toReference({static_cast<float>(s.width), static_cast<float>(s.height)});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// For a world canvas the scale is screen points per canvas unit, taken from the height alone. An
// object scale of 0.01, a screen 1920 high and an orthographic size of 5 give 0.01 * 1920 / 10 =
// 1.92. The lower bound on the camera size prevents a division by zero.
UiScale Canvas::mapping(const Screen& screen) const {
  if (space == CanvasSpace::Screen) return UiScale::of(screen);
  const Camera& cam = rt().camera();
  const GameObject& o = gameObject();
  const float k = o.lossyScale().y * static_cast<float>(screen.height) /
                  (2 * std::max(cam.orthographicSize, 1e-4f));
  return {k, cam.worldToScreen(o.position(), screen)};
}

UiScale Canvas::mapping() const { return mapping(rt().screen()); }

Rect Canvas::visibleRect() const {
  const Screen& screen = rt().screen();
  const UiScale m = mapping(screen);
  const Vec2 a = m.toReference({0, 0});
  const Vec2 b =
      m.toReference({static_cast<float>(screen.width), static_cast<float>(screen.height)});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Each match overwrites the one before, so the last widget visited wins. A modal panel takes the
// point wherever it falls, and the buttons visited after it can still claim it. A button that is
// not interactable is reported too: callers check that themselves, and it still covers what lies
// under it.
TapLayer::Hit Canvas::hitAt(Vec2 screenPoint) const {
  const Vec2 p = mapping().toReference(screenPoint);
  // Only what reaches the point is visited: a tall world canvas's buttons
  // far from it are skipped through their cull groups.
  const Rect around{p.x - 1, p.y - 1, 2, 2};
  Hit hit;
  forEachWidget(gameObject(), &around,
                [&](const GameObject& o, const Widget&, const WidgetPlace& place) {
                  if (const Panel* panel = o.get<Panel>(); panel && panel->modal)
                    hit = {nullptr, &o};
                  if (o.get<TapBlock>() && place.rect.contains(p)) hit = {nullptr, &o};
                  if (Button* b = o.get<Button>(); b && place.rect.contains(p)) {
                    // A button of an opening panel: the panel takes the tap.
                    const GameObject* opening = openingPanelOver(o);
                    hit = opening ? Hit{nullptr, opening} : Hit{b, &o};
                  }
                });
  return hit;
}

std::optional<Rect> Canvas::screenRectOf(const Button& button) const {
  const Canvas* canvas = nullptr;
  auto place = placeOf(button.gameObject(), &canvas);
  // A button under another canvas must give nothing: reachOf and ownButtonAt both rely on this to
  // tell whose button it is.
  if (!place || canvas != this) return std::nullopt;
  return mapping().rectToScreen(place->rect);
}

Button* Canvas::buttonAt(Vec2 screenPoint) const { return hitAt(screenPoint).button; }

bool Canvas::blocksAt(Vec2 screenPoint) const { return hitAt(screenPoint).by != nullptr; }

Button* Canvas::ownButtonAt(Vec2 screenPoint) const {
  Button* b = tapAt(rt(), screenPoint).button;
  return b && screenRectOf(*b) ? b : nullptr;
}

// Lowest order first, the reverse of tapAt. When the span is full, the remaining canvases are left
// out before any sorting.
std::size_t canvasesInOrder(const Runtime& rt, std::span<const GameObject*> out) {
  std::size_t n = 0;
  for (const GameObject* o : rt.canvases()) {
    if (n == out.size()) break;
    if (o->get<Canvas>()) out[n++] = o;
  }
  // Insertion sort keeps creation order among equals and allocates nothing.
  auto order = [](const GameObject* o) { return o->get<Canvas>()->sortOrder; };
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && order(out[j]) < order(out[j - 1]); --j)
      std::swap(out[j], out[j - 1]);
  return n;
}

// Only world canvases tell a drag from a press. The threshold is in reference units, so 20 at
// scale 2 allows 40 screen points; the comparison is of squares, which saves a root.
bool Canvas::drags(const Press& p, Vec2 at) const {
  if (space != CanvasSpace::World) return false;
  const float limit = dragThreshold * UiScale::of(rt().screen()).scale;
  const Vec2 d{at.x - p.start.x, at.y - p.start.y};
  return d.x * d.x + d.y * d.y > limit * limit;
}

// A press starts only on an interactable button of this canvas; a finger that began elsewhere is
// ignored until it begins again. The press fires if the finger ends over the same button without
// having dragged.
void Canvas::update(float) {
  const InputState& in = rt().input();
  for (int i = 0; i < in.touchCount(); ++i) {
    const Touch& t = in.touch(i);
    auto it = std::find_if(presses_.begin(), presses_.begin() + pressCount_,
                           [&](const Press& p) { return p.finger == t.fingerId; });
    const bool known = it != presses_.begin() + pressCount_;
    if (t.phase == TouchPhase::Began) {
      Button* b = ownButtonAt(t.position);
      if (!b || !b->interactable) continue;
      if (!known) {
        // With every slot taken, a further finger is ignored rather than pushing out a press in
        // progress.
        if (pressCount_ == presses_.size()) continue;
        it = presses_.begin() + pressCount_++;
      }
      *it = {t.fingerId, b->gameObject().ref(b), t.position, false};
      b->held_ = true;
      continue;
    }
    // A finger held still keeps what it had: no new look until it moves.
    if (!known || t.phase == TouchPhase::Stationary) continue;
    // Looked up through the reference at each event, because the button may have gone since the
    // finger went down; the press then runs on with no button.
    Button* held = it->button.get();
    // Once set, dragging stays set, so returning to the start point does not bring the press back.
    it->dragging = it->dragging || drags(*it, t.position);
    const bool over = held && !it->dragging && ownButtonAt(t.position) == held;
    if (t.phase == TouchPhase::Moved) {
      if (held) held->held_ = over;
      continue;
    }
    // Any phase that gets this far frees the slot, but only Ended can press. The last press moves
    // into the freed slot, so the order of presses_ means nothing.
    if (held) held->held_ = false;
    if (t.phase == TouchPhase::Ended && over) held->press();
    *it = presses_[--pressCount_];
  }
}

// An empty arg matches buttons with any argument. Hidden buttons are listed as well, so callers
// that need a tappable one must check with reachOf.
std::vector<Button*> buttonsRunning(const Runtime& rt, std::string_view handler,
                                    std::string_view arg) {
  std::vector<Button*> out;
  for (const auto& o : rt.objects()) {
    if (o->isTemplate()) continue;
    if (Button* b = o->get<Button>();
        b && b->handler == handler && (arg.empty() || b->handlerArg == arg))
      out.push_back(b);
  }
  return out;
}

// --- Cull groups ----------------------------------------------------------------

void CullGroup::index(const GameObject& group, const Rect& local) const {
  // Sorts the widget children by their lower edge so that near() can search them. Children without
  // a Widget have no known extent and go into always_, to be returned every time.
  const auto& children = group.children();
  entries_.clear();
  always_.clear();
  tallest_ = 0;
  for (std::uint32_t i = 0; i < children.size(); ++i) {
    const GameObject& c = *children[i];
    const Widget* w = c.get<Widget>();
    if (!w) {
      always_.push_back(i);
      continue;
    }
    const Rect r = layoutRect(*w, c.localPosition(), local);
    // Grown about its pivot by its scale (never counted below its rest size).
    const float k = std::max(1.0f, std::fabs(c.localScale().y));
    // At rest size 40 from y 100, pivot 0.5 and scale 2, the pivot is at 120 and the entry spans
    // 80 to 160, plus the margin at both ends.
    const float pivotY = r.y + r.h * w->pivot.y;
    const float y0 = pivotY - (pivotY - r.y) * k - margin;
    const float y1 = pivotY + (r.y + r.h - pivotY) * k + margin;
    entries_.push_back({y0, y1, i});
    tallest_ = std::max(tallest_, y1 - y0);
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.y0 < b.y0; });
  picked_.reserve(children.size());
  found_.reserve(children.size());
  // The added one keeps a stored 0 from passing for layout version 0.
  indexed_ = group.layoutVersion() + 1;
  indexedIn_ = local;
}

// Rebuilds the index when the group's layout version or rect has changed. The span returned points
// into found_, so the next call on this group overwrites it; y0 and y1 must be in the same units
// as local.
std::span<GameObject* const> CullGroup::near(const GameObject& group, const Rect& local, float y0,
                                             float y1) const {
  if (indexed_ != group.layoutVersion() + 1 || !(indexedIn_ == local)) index(group, local);
  picked_.assign(always_.begin(), always_.end());
  // Entries starting below y0 - tallest cannot reach y0.
  auto from = std::lower_bound(entries_.begin(), entries_.end(), y0 - tallest_,
                               [](const Entry& e, float y) { return e.y0 < y; });
  // Entries are ordered by lower edge only, so each upper edge still needs its own test. With
  // tallest_ 60 and y0 500 the scan starts at 440.
  for (auto e = from; e != entries_.end() && e->y0 <= y1; ++e)
    if (e->y1 >= y0) picked_.push_back(e->child);
  std::sort(picked_.begin(), picked_.end()); // sibling order: later ones draw on top
  found_.clear();
  for (std::uint32_t i : picked_) found_.push_back(group.children()[i]);
  return found_;
}

// --- Parts ------------------------------------------------------------------------

bool Button::press() {
  // Tested here as well as when the finger goes down, since the button may have been disabled or
  // hidden in between, and scripts may press without a touch.
  if (!interactable || !gameObject().activeInHierarchy() || gameObject().removalRequested())
    return false;
  rt().notePress(handler, handlerArg);
  // Index loop: a handler may add handlers; they run from the next press.
  const std::size_t n = onClick.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A copy: a handler may add handlers, which moves the vector.
    const ClickListener l = onClick[i];
    if (l.call) l.call();
    // The target is looked up after call has run, and callWith is skipped if it no longer exists.
    if (GameObject* t = l.target.get(); t && l.callWith) l.callWith(*t);
  }
  return true;
}

void Button::remap(Remap& m) {
  for (ClickListener& l : onClick) m(l.target);
}

float Slider::normalized() const {
  const float span = maxValue - minValue;
  // An empty or reversed range would divide by zero or flip the result, so it reads as full or
  // empty. Otherwise a value of 4 between 2 and 10 gives 0.25.
  if (span <= 0) return value >= maxValue ? 1.0f : 0.0f;
  return std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

bool Panel::opening() const {
  if (rt().time() - shownAt_ < openGuard) return true;
  const Animator* pop = gameObject().get<Animator>();
  return pop && pop->playing();
}

void Panel::onEnable() { shownAt_ = rt().time(); }

// The search starts at the widget itself and stops below the canvas, returning the nearest opening
// panel.
const GameObject* openingPanelOver(const GameObject& widget) {
  for (const GameObject* o = &widget; o && !o->get<Canvas>(); o = o->parent())
    if (const Panel* panel = o->get<Panel>(); panel && panel->opening()) return o;
  return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
  auto it = std::find_if(params_.begin(), params_.end(), [&](auto& p) { return p.first == name; });
  const bool was = it != params_.end() && it->second;
  if (it == params_.end())
    params_.emplace_back(std::string(name), value);
  else
    it->second = value;
  // Only a change from false to true starts the pop-in; setting true again does nothing, and
  // setting false does not stop one that is running.
  if (name == kPlayCanvas && value && !was) {
    // While playing, the current scale is a passing one; storing it as the rest scale would leave
    // the object at the wrong size for good.
    if (!playing()) rest_ = gameObject().localScale();
    t_ = 0;
    gameObject().setLocalScale({0, 0, rest_.z});
    if (Widget* w = gameObject().get<Widget>()) w->alpha = 0;
  }
}

bool Animator::getBool(std::string_view name) const {
  for (const auto& p : params_)
    if (p.first == name) return p.second;
  return false;
}

namespace {
// Overshoots its end a little and settles back: a popup's springy arrival.
float backOut(float t) {
  // Gives 0 at t = 0 and 1 at t = 1, passing the end on the way: at t = 0.5 it is 1 - 0.338 +
  // 0.425, about 1.09.
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}
} // namespace

void Animator::update(float dt) {
  if (!playing()) return;
  t_ += dt;
  const float k = std::min(t_ / std::max(popInSeconds, 1e-3f), 1.0f);
  const float s = backOut(k);
  gameObject().setLocalScale({rest_.x * s, rest_.y * s, rest_.z});
  // Fully opaque at 40% of the pop-in, well before the scale settles.
  if (Widget* w = gameObject().get<Widget>()) w->alpha = std::min(1.0f, k * 2.5f);
  if (k >= 1) finish();
}

void Animator::finish() {
  t_ = -1;
  gameObject().setLocalScale(rest_);
  if (Widget* w = gameObject().get<Widget>()) w->alpha = 1;
}

void Animator::onDisable() {
  // Finishing restores the rest scale, so an object hidden halfway does not come back shrunken.
  // Clearing the flags lets the next setBool count as a fresh start.
  if (playing()) finish();
  for (auto& p : params_) p.second = false;
}

float ParticleBurst::next01() {
  // xorshift32: the effect's own stream, apart from the game's.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1. A seed of 0 would yield 0
  // forever.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleBurst::play() {
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), kMaxParticles);
  live_ = n;
  for (std::size_t i = 0; i < n; ++i) {
    // Each particle has its own equal slice of the circle and strays over at most 80% of it, so
    // the burst stays even. For i = 3 of 10 and a draw of 0.5 the angle is 0.34 of a turn.
    const float a = (static_cast<float>(i) + next01() * 0.8f) / static_cast<float>(n) * 6.2831853f;
    const float v = speed * (0.45f + 0.55f * next01());
    p_[i] = {{0, 0},
             {std::cos(a) * v, std::sin(a) * v + speed * 0.25f},
             0,
             lifetime * (0.6f + 0.4f * next01()),
             size * (0.6f + 0.6f * next01()),
             (next01() - 0.5f) * 720};
  }
}

void ParticleBurst::update(float dt) {
  for (std::size_t i = 0; i < live_;) {
    Particle& p = p_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last live particle fills the gap, and i stays put so that it is updated in this pass
      // too.
      p = p_[--live_];
      continue;
    }
    p.vel.y += gravity * dt;
    // The cap keeps a long step, two thirds of a second or more, from reversing the velocity; it
    // only stops it.
    p.vel = p.vel * (1 - std::min(1.0f, 1.5f * dt));
    p.pos = p.pos + p.vel * dt;
    ++i;
  }
}

} // namespace engine
