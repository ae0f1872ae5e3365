#pragma once
// Screen-space interface widgets: text labels, images, buttons, a slider,
// popup panels with their pop-in animation, and particle bursts.
//
// A widget tree hangs below an object carrying a Canvas. Widgets are laid
// out in reference units of a 1080 x 1920 portrait screen (origin bottom
// left, y up), scaled uniformly onto the real screen. Each widget object
// carries a Widget (its rect) and any of the parts below; the renderer
// draws a tree in order, parents before children, so later siblings are on
// top. The widget's local position is the offset of its pivot from its
// anchor point, so position and scale tweens move and grow widgets.
//
// Buttons are pressed through the frame's touches (the Canvas hit-tests
// them, so a window and a scripted finger take the same path) or directly
// with Button::press(), as tests and the autoplay bot do.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/tap_layer.h"
#include "engine/visuals.h"

namespace engine {

inline constexpr Vec2 kUiReference{1080, 1920};
// The popup animation parameter: set to true right after showing a panel.
inline constexpr std::string_view kPlayCanvas = "playCanvas";

// Reference units <-> screen points: one uniform scale, the reference area
// centred on the screen (a screen of another aspect gets margins).
struct UiScale {
  float scale = 1;
  Vec2 offset{};
  static UiScale of(const Screen& s);
  Vec2 toScreen(Vec2 ref) const { return {offset.x + ref.x * scale, offset.y + ref.y * scale}; }
  Vec2 toReference(Vec2 p) const { return {(p.x - offset.x) / scale, (p.y - offset.y) / scale}; }
  Rect rectToScreen(const Rect& r) const;
};

class Button;

// Where a canvas lies. A screen canvas covers the screen: the reference
// area scaled onto it. A world canvas lies in the game world at its
// object's place and scrolls with the camera (the map's level buttons):
// one canvas unit is the object's scale in world units (uniform, unturned)
// and its children are anchored to the object's position (its rect has no
// size), so a child's transform is its place in the world.
enum class CanvasSpace { Screen, World };

// The root of a widget tree. Each frame it turns touches into presses: a
// press is a touch that began and ended on the same button of this canvas
// (the first thing a tap there lands on, interactable, shown). It is a tap
// layer (engine/tap_layer.h): screen canvases over the world, a world
// canvas under them, hit-tested through the camera. On a world canvas a
// finger that moves farther than `dragThreshold` from where it touched is
// dragging (the world scrolls under it) and lifts without pressing.
class Canvas final : public BehaviourOf<Canvas>, public TapLayer {
public:
  int sortOrder = 0; // canvases draw by this, lowest first; equals by creation
  CanvasSpace space = CanvasSpace::Screen;
  float dragThreshold = 24; // reference units of the screen (world canvases)

  void update(float dt) override;
  // The topmost button of this canvas under a screen point. A shown modal
  // panel hides everything drawn before it.
  Button* buttonAt(Vec2 screenPoint) const;
  // Whether a touch at the point lands on the interface (a button or a
  // modal panel) rather than on the game.
  bool blocksAt(Vec2 screenPoint) const;
  // Canvas units to screen points on that screen (the camera's place now,
  // for a world canvas), and the part of the canvas the screen shows.
  UiScale mapping(const Screen& screen) const;
  UiScale mapping() const;
  Rect visibleRect() const;
  // The rect its children are laid out in, in canvas units.
  Rect rect() const;

  // --- TapLayer ---------------------------------------------------------
  int tapOrder() const override {
    return space == CanvasSpace::World ? sortOrder : kCanvasOrder + sortOrder;
  }
  Hit hitAt(Vec2 screenPoint) const override;
  std::optional<Rect> screenRectOf(const Button& button) const override;

private:
  // The button of a screen point as every layer sees it: this canvas's,
  // or none when the tap lands elsewhere.
  Button* ownButtonAt(Vec2 screenPoint) const;
  struct Press {
    int finger = 0;
    Ref<Button> button;
    Vec2 start{};
    bool dragging = false;
  };
  bool drags(const Press& p, Vec2 at) const;
  std::array<Press, InputState::kMaxTouches> presses_{};
  std::size_t pressCount_ = 0;
};

// Canvases by drawing order: sort order, then creation (the runtime lists
// them in creation order). Writes at most out.size(); returns the count.
std::size_t canvasesInOrder(const Runtime& rt, std::span<const GameObject*> out);

// A widget's rect inside its parent's (the canvas, or the nearest widget
// above it; objects without a Widget pass their parent's rect on).
// Anchors are fractions of the parent rect; `size` is added to the span
// between them (equal anchors: the plain size).
class Widget final : public BehaviourOf<Widget> {
public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  float alpha = 1; // multiplies everything drawn here and below
};

// On a widget with many children that stay where they were put (the map's
// level buttons): drawing and hit-testing visit only the children that
// reach what is looked at, found in an index by height, instead of all of
// them. The index is rebuilt when a child joins, leaves or is moved; the
// children's sizes and scales count as they were then, each widened by
// `margin` (local units) for what sticks out of its rect.
class CullGroup final : public BehaviourOf<CullGroup> {
public:
  float margin = 0;

  CullGroup() = default;
  CullGroup(const CullGroup& o) : BehaviourOf(o), margin(o.margin) {}
  // The children of `group` (this group's object) laid out in `local` whose
  // rect reaches heights y0..y1 (local units), in sibling order. Valid
  // until the next call.
  std::span<GameObject* const> near(const GameObject& group, const Rect& local, float y0,
                                    float y1) const;

private:
  struct Entry {
    float y0, y1;
    std::uint32_t child;
  };
  void index(const GameObject& group, const Rect& local) const;
  mutable std::vector<Entry> entries_;        // by y0
  mutable std::vector<std::uint32_t> always_; // children without a rect
  mutable std::vector<std::uint32_t> picked_;
  mutable std::vector<GameObject*> found_;
  mutable float tallest_ = 0;
  mutable std::uint64_t indexed_ = 0; // the layout version indexed, +1 (0: none)
  mutable Rect indexedIn_{};
};

// Plain image of a sprite, optionally filled only in part.
enum class FillMethod { Horizontal, Vertical, Radial };
class Image final : public BehaviourOf<Image> {
public:
  SpriteId sprite = kNoSprite;
  Color color{};
  float fillAmount = 1; // 0..1: from the left, the bottom, or clockwise from the top
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;
};

enum class TextAlign { Left, Center, Right };
// A line of text (a line break starts another, centred under it),
// vertically centred in its rect. Font size in reference
// units (the height of the font's em).
class Label final : public BehaviourOf<Label> {
public:
  std::string text;
  float fontSize = 60;
  Color color{};
  TextAlign align = TextAlign::Center;
  bool bold = true;
  bool shadow = true; // a soft drop shadow keeps it readable on any art
};

// One press handler. A handler bound to an object is handed that object
// when it runs (a level button's handler gets the button); a spawned copy
// of the button re-points the binding at the copy when the bound object is
// part of what was copied, so every copy works on itself.
struct ClickListener {
  std::function<void()> call;
  std::function<void(GameObject&)> callWith; // given `target`
  ObjRef target;
};

// Its object's image and label take the normal or disabled colour as a
// tint; while a finger holds it, it sinks a little.
class Button final : public BehaviourOf<Button> {
public:
  bool interactable = true;
  Color normalColor{255, 255, 255, 255};
  Color disabledColor{170, 170, 170, 160};
  std::vector<ClickListener> onClick;
  // The name of the handler its press runs ("ShowPause", "NextLevel"), by
  // which scripts press it, and what tells apart buttons of one handler
  // (a level button's number), empty when nothing does.
  std::string handler;
  std::string handlerArg;

  void addListener(std::function<void()> handler) {
    onClick.push_back({std::move(handler), {}, {}});
  }
  void addListener(ObjRef target, std::function<void(GameObject&)> handler) {
    onClick.push_back({{}, std::move(handler), std::move(target)});
  }
  // Runs the handlers as a tap does; false (and nothing runs) when the
  // button is not interactable or not shown. A handler whose bound object
  // is gone is skipped.
  bool press();
  Color tint() const { return interactable ? normalColor : disabledColor; }
  bool held() const { return held_; }
  void remap(Remap& m) override;

private:
  friend class Canvas;
  bool held_ = false;
};

// Every button, shown or not, whose press runs `handler` (with that
// argument, when one is given), in creation order. Scans: at events only.
std::vector<Button*> buttonsRunning(const Runtime& rt, std::string_view handler,
                                    std::string_view arg = {});

// A horizontal bar filled from the left to value / (max - min).
class Slider final : public BehaviourOf<Slider> {
public:
  float value = 0, minValue = 0, maxValue = 1;
  SpriteId track = kNoSprite; // none: the renderer's own bar art
  SpriteId fill = kNoSprite;
  Color trackColor{};
  Color fillColor{};
  float normalized() const;
};

// A popup panel: shown and hidden as a whole (its object's active flag),
// dimming what lies below; a modal one takes every touch not on it.
//
// While it opens (its pop-in plays, and for at least `openGuard` seconds
// after it was shown) its buttons take no tap: the second tap of a double
// tap that opened it, or a tap already on its way when it appeared, lands
// on the panel instead of pressing what grows in under the finger.
class Panel final : public BehaviourOf<Panel> {
public:
  static constexpr float kOpenGuard = 0.25f;

  Color backdrop{0, 0, 0, 150};
  bool modal = true;
  float openGuard = kOpenGuard;

  bool opening() const;
  void onEnable() override;

private:
  double shownAt_ = -1e9; // game time it was last shown; created shown: long ago
};

// The opening panel a widget lies in (itself or one above it), if any.
const GameObject* openingPanelOver(const GameObject& widget);

// A widget that takes the taps landing on its own rect, so that nothing
// under it is pressed: a bar's plate over a scrolling world.
class TapBlock final : public BehaviourOf<TapBlock> {};

// An animation controller with boolean parameters. Setting "playCanvas" to
// true plays the pop-in: the object grows from nothing past its size and
// settles, fading in. Hiding the object resets the parameters.
class Animator final : public BehaviourOf<Animator> {
public:
  float popInSeconds = 0.35f;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  bool playing() const { return t_ >= 0; }

  void update(float dt) override;
  bool animating() const override { return playing(); }
  void onDisable() override;

private:
  void finish();
  std::vector<std::pair<std::string, bool>> params_;
  float t_ = -1;
  Vec3 rest_{1, 1, 1};
};

// A burst of small sprites flying out from the widget's centre, falling and
// fading. Uses its own random numbers: effects never change the game's
// draws, so a seed still replays a game.
class ParticleBurst final : public BehaviourOf<ParticleBurst> {
public:
  struct Particle {
    Vec2 pos, vel; // reference units from the widget's pivot, per second
    float age = 0, life = 1, size = 1, spin = 0;
  };
  static constexpr std::size_t kMaxParticles = 64;

  SpriteId sprite = kNoSprite; // none: a sparkle
  Color color{255, 226, 110, 255};
  int count = 18;
  float speed = 700;
  float lifetime = 0.7f;
  float size = 60;
  float gravity = -1400;

  void play();
  // Another stream of draws, so that bursts side by side differ.
  void reseed(std::uint32_t seed) { seed_ = seed ? seed : 1; }
  void update(float dt) override;
  bool animating() const override { return live_ > 0; }
  std::span<const Particle> particles() const { return {p_.data(), live_}; }

private:
  float next01();
  std::array<Particle, kMaxParticles> p_{};
  std::size_t live_ = 0;
  std::uint32_t seed_ = 0x2545F491u;
};

// --- Layout ------------------------------------------------------------------

// A widget's place on the reference screen after its own and its parents'
// scales, with the size it has at rest (unscaled) for crisp art.
struct WidgetPlace {
  Rect rect;
  Vec2 scale{1, 1};
  Vec2 natural{};
  float alpha = 1;
};

// The rect of a widget inside a parent rect, before scaling.
Rect layoutRect(const Widget& w, Vec3 localPosition, const Rect& parent);

namespace detail {
struct Frame {
  Rect parent;      // the parent's local rect
  Vec2 scale{1, 1}; // local -> reference screen
  Vec2 offset{};
  float alpha = 1;
  Vec2 map(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
};
Frame childFrame(const Frame& f, const Widget& w, const GameObject& o, WidgetPlace& place);

// Visits o's shown subtree; with a view (canvas units), a cull group
// visits only its children that reach the view's heights.
template <class Visit> void visit(const GameObject& o, const Frame& f, Visit& v, const Rect* view) {
  if (!o.activeSelf() || o.removalRequested()) return;
  Frame next = f;
  if (const Widget* w = o.get<Widget>()) {
    WidgetPlace place;
    next = childFrame(f, *w, o, place);
    v(o, *w, place);
  }
  if (view && next.scale.y > 0)
    if (const CullGroup* g = o.get<CullGroup>()) {
      const float y0 = (view->y - next.offset.y) / next.scale.y;
      const float y1 = (view->y + view->h - next.offset.y) / next.scale.y;
      for (GameObject* c : g->near(o, next.parent, y0, y1)) visit(*c, next, v, view);
      return;
    }
  for (const GameObject* c : o.children()) visit(*c, next, v, view);
}
} // namespace detail

inline detail::Frame canvasFrame(const Canvas& c) { return {c.rect()}; }

// Visits every shown widget under a canvas object in drawing order:
// visit(const GameObject&, const Widget&, const WidgetPlace&). With a view
// (canvas units), cull groups skip their children that do not reach it.
template <class Visit> void forEachWidget(const GameObject& canvas, const Rect* view, Visit&& v) {
  if (!canvas.activeInHierarchy()) return;
  const Canvas* c = canvas.get<Canvas>();
  const detail::Frame f =
      c ? canvasFrame(*c) : detail::Frame{{0, 0, kUiReference.x, kUiReference.y}};
  for (const GameObject* child : canvas.children()) detail::visit(*child, f, v, view);
}
template <class Visit> void forEachWidget(const GameObject& canvas, Visit&& v) {
  forEachWidget(canvas, nullptr, v);
}

// Where a widget is now on its canvas, in canvas units (the reference
// screen for a screen canvas; none when it has no Widget or no Canvas
// above it). `canvas`, when given, receives the canvas.
std::optional<WidgetPlace> placeOf(const GameObject& widget, const Canvas** canvas = nullptr);
// Its centre as a screen point (through the camera on a world canvas;
// outside the screen when it is scrolled away), and as a world point (for
// effects that fly from the game to a counter).
std::optional<Vec2> screenCenterOf(const GameObject& widget, const Screen& screen);
std::optional<Vec3> worldCenterOf(const GameObject& widget, const Camera& camera,
                                  const Screen& screen);

// A widget object below `parent`: anchored at `anchor` of the parent's
// rect, its pivot `position` away from it, `size` big.
GameObject& makeWidget(Runtime& rt, GameObject& parent, std::string name, Vec2 anchor,
                       Vec2 position, Vec2 size);

} // namespace engine
