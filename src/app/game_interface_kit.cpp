/*
 * Builds the widgets of the level interface by composition. Labels, images, buttons and cards each
 * start as a box and add their engine components to it; a popup is a card turned modal and hidden,
 * and a star slot is two stacked images. The returned references let callers hang children on the
 * object or keep its handle.
 */
#include "app/game_interface_kit.h"

#include <utility>

#include "engine/easing.h"
#include "engine/tweens.h"

namespace app::kit {
namespace {

constexpr float kTitleHeight = 150;
constexpr float kPopSeconds = 0.45f;

// Grows its object from nothing when it is first shown: a lit star lands.
class PopIn final : public engine::BehaviourOf<PopIn> {
public:
  void start() override {
    GameObject& o = gameObject();
    // The scale is read before it is zeroed because it is the size the tween grows back to; read
    // afterwards, the star would stay at nothing.
    const engine::Vec3 rest = o.localScale();
    o.setLocalScale({0, 0, rest.z});
    rt().tweens().scale(o, rest, kPopSeconds).ease(engine::Ease::OutBounce);
  }
};

} // namespace

GameObject& box(Runtime& rt, GameObject& parent, std::string name, const Place& p) {
  return engine::makeWidget(rt, parent, std::move(name), p.anchor, p.at, p.size);
}

engine::Label& label(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                     const Text& t) {
  auto& l = box(rt, parent, std::move(name), p).add<engine::Label>();
  l.text = t.text;
  l.fontSize = t.size;
  l.color = t.color;
  l.align = t.align;
  l.shadow = t.shadow;
  return l;
}

engine::Image& image(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                     std::string_view sprite, Color tint) {
  auto& i = box(rt, parent, std::move(name), p).add<engine::Image>();
  i.sprite = rt.sprite(sprite);
  i.color = tint;
  return i;
}

engine::Button& button(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                       const ButtonLook& look, Handler handler) {
  GameObject& o = box(rt, parent, std::move(name), p);
  o.add<engine::Image>().sprite = rt.sprite(look.plate);
  auto& b = o.add<engine::Button>();
  b.handler = handler.name;
  b.handlerArg = std::move(handler.arg);
  // An empty run is not registered, as calling an empty std::function throws; name and argument
  // are set either way.
  if (handler.run) b.addListener(std::move(handler.run));

  // The plate's face sits a little above its centre, over the lip below.
  const float w = p.size.x, h = p.size.y, lift = h * 0.04f;
  const bool captioned = !look.caption.empty();
  // Without an icon both margins are a quarter of the height, so the caption is centred on the
  // plate.
  float left = -w / 2 + h * 0.25f;
  if (!look.icon.empty()) {
    const float side = h * (captioned ? 0.52f : 0.58f);
    const float x = captioned ? -w / 2 + h * 0.55f : 0;
    image(rt, o, "Icon", {kCentre, {x, lift}, {side, side}}, look.icon);
    // The caption starts just past the icon: on a 460 by 170 plate the icon is 88.4 wide at x
    // -136.5, so left is -78.7, right 187.5 and the caption 266.2 wide.
    left = x + side / 2 + h * 0.08f;
  }
  if (captioned) {
    const float right = w / 2 - h * 0.25f;
    label(rt, o, "Caption", {kCentre, {(left + right) / 2, lift}, {right - left, h * 0.6f}},
          {look.caption, look.fontSize});
  }
  return b;
}

GameObject& card(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                 std::string_view plate, std::string_view title) {
  GameObject& o = box(rt, parent, std::move(name), p);
  o.add<engine::Image>().sprite = rt.sprite("ui/panel");
  const float width = p.size.x * 0.78f;
  // Centred 10 below the card's top edge, the 150-high title stands 65 above it and covers the
  // first 85 inside, which content must clear.
  GameObject& banner = box(rt, o, "Title", {kTop, {0, -10}, {width, kTitleHeight}});
  banner.add<engine::Image>().sprite = rt.sprite(plate);
  label(rt, banner, "Text", {kCentre, {0, 8}, {width - 60, kTitleHeight * 0.7f}}, {title, 58});
  return o;
}

GameObject& popup(Runtime& rt, GameObject& canvas, std::string name, const Place& p,
                  std::string_view plate, std::string_view title) {
  GameObject& o = card(rt, canvas, std::move(name), p, plate, title);
  o.add<engine::Panel>().backdrop = kBackdrop;
  o.add<engine::Animator>();
  o.setActive(false);
  return o;
}

GameObject& starSlot(Runtime& rt, GameObject& parent, std::string name, const Place& p) {
  engine::Image& slot = image(rt, parent, std::move(name), p, "ui/star_empty");
  engine::Image& lit = image(rt, slot.gameObject(), "Lit", {kCentre, {}, p.size}, "ui/star");
  lit.gameObject().add<PopIn>();
  lit.gameObject().setActive(false);
  // The outline is the lit star's parent, so move that to shift the whole slot.
  return lit.gameObject();
}

} // namespace app::kit
