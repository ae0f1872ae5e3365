#pragma once
// The building blocks of the level interface, in reference units: text,
// pictures, game-style buttons (a coloured plate with an icon and/or a
// caption) and popup cards with a title plate.
#include <functional>
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "engine/widgets.h"

namespace app::kit {

using engine::Color;
using engine::GameObject;
using engine::Runtime;
using engine::Vec2;

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kBottom{0.5f, 0};

// Text on the light cards, and on the dark plates. Even the soft ink of
// the captions keeps 4.5:1 against the card.
inline constexpr Color kInk{78, 52, 140, 255};
inline constexpr Color kInkSoft{112, 90, 166, 255};
inline constexpr Color kCaption{186, 196, 255, 255};
inline constexpr Color kGold{255, 218, 96, 255};
inline constexpr Color kWhite{};
// What a popup dims the game with.
inline constexpr Color kBackdrop{8, 6, 30, 170};

// Where a widget goes: anchored at `anchor` of its parent, its centre `at`
// away from it, `size` big.
struct Place {
  Vec2 anchor = kCentre;
  Vec2 at{};
  Vec2 size{100, 100};
};

struct Text {
  std::string_view text{};
  float size = 48;
  Color color = kWhite;
  bool shadow = true; // off on the light cards, where dark ink reads well
  engine::TextAlign align = engine::TextAlign::Center;
};

GameObject& box(Runtime& rt, GameObject& parent, std::string name, const Place& p);
engine::Label& label(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                     const Text& t);
engine::Image& image(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                     std::string_view sprite, Color tint = kWhite);

struct ButtonLook {
  std::string_view plate = "ui/button"; // the button sprite
  std::string_view icon{};              // none: caption only
  std::string_view caption{};           // none: icon only
  float fontSize = 56;
};
// What a button's press runs, under the name of the handler (scripts press
// buttons by it, see docs/scripts-and-recordings.md), with the argument that tells
// apart buttons of one handler (a level button's number) when there is one.
struct Handler {
  std::string_view name;
  std::function<void()> run; // may be empty: the caller adds its own
  std::string arg{};
};
engine::Button& button(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                       const ButtonLook& look, Handler handler);

// A button's handler, under its name, that holds its controller by handle
// and does nothing once the controller is gone.
template <class T>
Handler call(const engine::Ref<T>& owner, std::string_view name, void (T::*op)()) {
  return {name, [owner, op] {
            if (T* t = owner.get()) (t->*op)();
          }};
}

// A light card with a coloured title plate across its top edge.
GameObject& card(Runtime& rt, GameObject& parent, std::string name, const Place& p,
                 std::string_view plate, std::string_view title);
// A hidden modal popup on the canvas: a card that dims the game below it
// and pops in when its "playCanvas" is set.
GameObject& popup(Runtime& rt, GameObject& canvas, std::string name, const Place& p,
                  std::string_view plate, std::string_view title);

// A star slot: the empty outline, always shown, with the lit star on it
// (hidden until earned; it pops in when shown). Returns the lit star.
GameObject& starSlot(Runtime& rt, GameObject& parent, std::string name, const Place& p);

} // namespace app::kit
