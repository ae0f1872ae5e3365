// The interface's art: panels, buttons, stars, the progress bar, coins and
// white icons to lay over buttons.
#include <cmath>
#include <string>
#include <string_view>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform::art {
namespace {

using namespace paint;

// Unlisted names fall through to green, and "ui/button_round" is one of them.
Rgba buttonColor(std::string_view name) {
  if (name == "ui/button_blue") return hex(0x2f86f0);
  if (name == "ui/button_red") return hex(0xf0443c);
  if (name == "ui/button_orange") return hex(0xff9a1f);
  if (name == "ui/button_purple") return hex(0x8e4cf0);
  if (name == "ui/button_grey") return hex(0x8a93a6);
  return hex(0x33c25a);
}

// The size test must come first: sizes are unsigned, so a tail longer than `s` would wrap the
// subtraction round and make substr throw.
bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

} // namespace

void paintPanel(Ctx& c, std::string_view name) {
  // The bar is the dark panel without see-through: what scrolls under it is hidden.
  const bool bar = name == "ui/panel_bar";
  // The bar counts as dark, so it shares the dark panel's rim and face colours; only its opacity
  // and the thin line inside the rim differ.
  const bool dark = bar || name == "ui/panel_dark";
  const float hw = c.hw, hh = c.hh, m = c.minHalf();
  // Both scale with the shorter half side, but the border has a floor: m = 50 gives a radius of 6
  // and a border of 2 (not 1.75), m = 200 gives 24 and 7.
  const float r = m * 0.12f, border = std::max(2.0f, m * 0.035f);
  auto body = [&](Vec2 p) { return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, r); };
  // The shadow goes down first, a little lower than the body, so that the body painted next covers
  // all but its soft edge.
  c.glow(
      [&](Vec2 p) {
        return roundBox(p, {0, m * 0.04f}, {hw - 1, hh - 1}, r);
      },
      Rgba{0, 0, 0, 0.45f}, c.pad * 0.9f);
  const Rgba rim = dark ? hex(0x8c7cff) : hex(0x6a48d8);
  // Only the dark colours take this opacity; the light panel's are given without it.
  const float see = bar ? 1.0f : 0.94f;
  const Rgba top = dark ? hex(0x2b2f6e, see) : hex(0xfdfbff);
  const Rgba bottom = dark ? hex(0x151840, see) : hex(0xe6def8);
  c.fill(body, [&](Vec2 p, float d) {
    const Rgba face = mix(top, bottom, clamp01((p.y + hh) / (2 * hh)));
    // `d` is negative inside the shape, so -d is the depth below the outline. The tests run from
    // the outside in: this one takes the rim, which leaves the next just the 1.5 pixels beyond it.
    if (-d < border)
      return mix(lighten(rim, 0.25f), darken(rim, 0.2f), clamp01((p.y + hh) / (2 * hh)));
    // The bar's line is made from its opaque top colour, because the dark panel's white at 0.35
    // would be partly see-through.
    if (-d < border + 1.5f) return bar ? lighten(top, 0.35f) : Rgba{1, 1, 1, dark ? 0.35f : 0.9f};
    return face;
  });
}

namespace {

// A raised, glossy plate with a darker lip below it. Returns the lip's
// height; the face sits half of it above the centre.
float buttonPlate(Ctx& c, Rgba base, bool round) {
  const float hw = c.hw, hh = c.hh;
  // With hh = 50 the lip is 8: the face spans -49.5 to 41.5 and the plate under it -41.5 to 49.5,
  // so 8 pixels of the darker plate show below the face.
  const float lip = std::max(2.0f, hh * 0.16f);
  // A round button takes the whole shorter half side as its radius, which turns a square rect into
  // a disc; the others get just over half of it.
  const float r = round ? c.minHalf() : std::min(hh, hw) * 0.55f;
  auto face = [&](Vec2 p) {
    return roundBox(p, {0, -lip * 0.5f}, {hw - 0.5f, hh - 0.5f - lip * 0.5f}, r);
  };
  auto under = [&](Vec2 p) {
    return roundBox(p, {0, lip * 0.5f}, {hw - 0.5f, hh - 0.5f - lip * 0.5f}, r);
  };
  // Painted from the back forward: shadow, lower plate, face, gloss. The face hides the lower
  // plate except for the lip, so the order can't change.
  c.glow(under, Rgba{0, 0, 0, 0.35f}, c.pad * 0.9f);
  c.solid(under, darken(base, 0.45f));
  bevelled(c, face, base, std::max(1.5f, hh * 0.14f), 0.3f, 0.2f);
  gloss(
      c,
      [&](Vec2 p) {
        // The highlight is a smaller copy of the face, cut off by the half plane p.y < -hh * 0.1.
        // With hh = 50 it ends 5 pixels above the middle of the rect.
        return intersect(roundBox(p, {0, -lip * 0.5f},
                                  {hw - hh * 0.2f, hh - lip * 0.5f - hh * 0.18f}, r * 0.85f),
                         p.y + hh * 0.1f);
      },
      0.4f);
  return lip;
}

// "ui/round_sound_on" and the like: a round button with the icon of the
// same name on its face (grey for a switch that is off), in one picture,
// so that a switch changes its whole face by changing one sprite.
void paintRoundButton(Ctx& c, std::string_view name) {
  // The name must start with this prefix, since its length is cut off below unchecked; paintIcon
  // tests for it before calling.
  constexpr std::string_view kPrefix = "ui/round_";
  const Rgba base = endsWith(name, "_off")     ? hex(0x8a93a6)
                    : name == "ui/round_pause" ? hex(0xff9a1f)
                                               : hex(0x2f86f0);
  const float lip = buttonPlate(c, base, true);
  // "ui/round_sound_on" becomes "ui/icon_sound_on". The new name no longer has the round prefix,
  // so paintIcon draws the glyph instead of coming back here.
  const std::string icon = "ui/icon_" + std::string(name.substr(kPrefix.size()));
  // The same bitmap but a copy of the placement: moving the inner centre leaves the caller's
  // context as it was. The smaller half size scales the glyph to 0.56 of the button.
  Ctx inner{c.bm, c.at, c.hw * 0.56f, c.hh * 0.56f, c.pad, c.frame, c.frames};
  // The face sits half a lip above the rect's centre, so the icon moves up by as much to look
  // centred on it.
  inner.at.center.y -= lip * 0.5f;
  paintIcon(inner, icon);
}

} // namespace

void paintButton(Ctx& c, std::string_view name) {
  buttonPlate(c, buttonColor(name), name == "ui/button_round");
}

void paintStar(Ctx& c, std::string_view name) {
  const bool empty = name == "ui/star_empty";
  const float r = c.minHalf() * 0.98f;
  auto shape = [&](Vec2 p) { return starShape(p, {0, r * 0.05f}, r); };
  // Subtracting the offset from p moves the shape down: each point looks up the star a little
  // above itself.
  c.glow([&](Vec2 p) { return shape(p - Vec2{0, r * 0.05f}); }, Rgba{0, 0, 0, 0.35f}, c.pad * 0.9f);
  const Rgba body = empty ? hex(0x3a3f66) : hex(0xffc928);
  const Rgba edge = empty ? hex(0x23264a) : hex(0xb86e00);
  c.fill(shape, [&](Vec2 p, float d) {
    const float t = clamp01((p.y + r) / (2 * r));
    Rgba col = mix(lighten(body, empty ? 0.1f : 0.55f), darken(body, empty ? 0.2f : 0.1f), t);
    // The edge colour is full at the outline and fades to nothing at the given depth. For r = 49
    // that is 4.41 pixels, so halfway in, at about 2.2, the two colours are mixed evenly.
    return mix(col, edge, 1 - clamp01(-d / std::max(1.5f, r * 0.09f)));
  });
  if (!empty) {
    gloss(
        c,
        [&](Vec2 p) {
          return intersect(starShape(p, {0, r * 0.05f}, r * 0.8f), p.y + r * 0.05f);
        },
        0.5f);
  }
}

void paintBar(Ctx& c, std::string_view name) {
  const bool fillBar = name == "ui/bar_fill";
  const float hw = c.hw, hh = c.hh;
  // A radius equal to the body's half height gives the bar fully round ends.
  const float r = hh - 0.5f;
  auto body = [&](Vec2 p) { return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, r); };
  // Every name but "ui/bar_fill" gets the dark, partly see-through trough.
  if (!fillBar) {
    c.fill(body, [&](Vec2 p, float d) {
      Rgba col = mix(hex(0x0d1030, 0.85f), hex(0x262b5e, 0.85f), clamp01((p.y + hh) / (2 * hh)));
      return mix(col, hex(0x7c6cf0), 1 - clamp01(-d / 1.5f));
    });
    return;
  }
  c.fill(body, [&](Vec2 p, float d) {
    const Stop s[3] = {{0, hex(0x3fe06a)}, {0.6f, hex(0xb8f03c)}, {1, hex(0xffd23f)}};
    // The hue runs left to right over the whole width: at p.x = 0.2 * hw the position is 0.6, the
    // yellow-green stop. The next line shades the result from top to bottom.
    Rgba col = gradient(s, clamp01((p.x + hw) / (2 * hw)));
    col = mix(lighten(col, 0.3f), darken(col, 0.2f), clamp01((p.y + hh) / (2 * hh)));
    return darken(col, 0.3f * (1 - clamp01(-d / 1.2f)));
  });
  gloss(
      c,
      [&](Vec2 p) {
        // p.y itself serves as the half plane here: it is negative above the middle, so the gloss
        // keeps to the upper half.
        return intersect(roundBox(p, {0, 0}, {hw - hh * 0.4f, hh * 0.6f}, hh * 0.5f), p.y);
      },
      0.45f);
}

void paintCoin(Ctx& c, std::string_view) {
  const float r = c.minHalf() * 0.96f;
  c.glow([&](Vec2 p) { return circle(p, {0, r * 0.06f}, r); }, Rgba{0, 0, 0, 0.35f}, c.pad * 0.9f);
  c.fill(
      [&](Vec2 p) {
        return circle(p, {0, 0}, r);
      },
      [&](Vec2 p, float d) {
        Rgba col = mix(hex(0xfff0a0), hex(0xe09a10), clamp01((p.y + r) / (2 * r)));
        // The outer 16% of the radius replaces the face colour with a deeper gradient, which makes
        // the coin's raised rim.
        if (-d < r * 0.16f) col = mix(hex(0xffd34a), hex(0xa86a00), clamp01((p.y + r) / (2 * r)));
        return col;
      });
  c.solid([&](Vec2 p) { return starShape(p, {0, r * 0.04f}, r * 0.5f); }, hex(0xfff6c0, 0.9f));
}

// Round button names go to paintRoundButton, which calls back once with the plain icon's name.
// Other names pick a glyph below, and an unknown one ends up as the heart.
void paintIcon(Ctx& c, std::string_view name) {
  if (name.starts_with("ui/round_")) return paintRoundButton(c, name);
  // White glyphs with a soft shadow, to lay over a button.
  const float s = c.minHalf() * 0.9f, t = std::max(1.5f, s * 0.14f);
  const Rgba white{1, 1, 1, 1};
  auto draw = [&](auto&& shape) {
    // The shadow is the same shape looked up a little higher, so it falls below the glyph; it must
    // come before the white that covers it.
    c.glow([&](Vec2 p) { return shape(p - Vec2{0, s * 0.06f}); }, Rgba{0, 0, 0, 0.4f}, s * 0.08f);
    c.solid(shape, white);
  };
  auto speaker = [&](Vec2 p) {
    const Vec2 cone[4] = {{-s * 0.15f, -s * 0.55f},
                          {-s * 0.15f, s * 0.55f},
                          {-s * 0.55f, s * 0.25f},
                          {-s * 0.55f, -s * 0.25f}};
    // Taking a constant off a distance grows the shape by that much and softens its corners; the
    // other glyphs use this on their polygons too.
    return unite(polygon(p, cone, 4) - s * 0.04f,
                 roundBox(p, {-s * 0.6f, 0}, {s * 0.18f, s * 0.25f}, s * 0.05f));
  };
  auto arc = [&](Vec2 p, Vec2 at, float r, float from, float to) {
    // A stroked arc between two angles (radians, 0 = right, clockwise on screen).
    const Vec2 q = p - at;
    // atan2 gives -pi to pi, so `from` and `to` must lie in that range with from <= to; an arc
    // can't run across the left-hand direction.
    const float a = std::atan2(q.y, q.x);
    if (a >= from && a <= to) return std::fabs(length(q) - r) - t * 0.5f;
    const Vec2 e1{at.x + std::cos(from) * r, at.y + std::sin(from) * r};
    const Vec2 e2{at.x + std::cos(to) * r, at.y + std::sin(to) * r};
    // Beyond the two angles the nearer end point counts, which gives the stroke round caps.
    return std::min(length(p - e1), length(p - e2)) - t * 0.5f;
  };
  auto note = [&](Vec2 p) {
    float d = circle(p, {-s * 0.3f, s * 0.45f}, s * 0.2f);
    d = unite(d, circle(p, {s * 0.35f, s * 0.3f}, s * 0.2f));
    d = unite(d, roundBox(p, {-s * 0.13f, -s * 0.05f}, {t * 0.45f, s * 0.5f}, 0));
    d = unite(d, roundBox(p, {s * 0.52f, -s * 0.2f}, {t * 0.45f, s * 0.5f}, 0));
    const Vec2 beam[4] = {{-s * 0.13f, -s * 0.55f},
                          {s * 0.55f, -s * 0.7f},
                          {s * 0.55f, -s * 0.45f},
                          {-s * 0.13f, -s * 0.3f}};
    return unite(d, polygon(p, beam, 4));
  };
  auto slash = [&](Vec2 p) {
    return segment(p, {-s * 0.75f, -s * 0.75f}, {s * 0.75f, s * 0.75f}, t * 0.6f);
  };

  if (name == "ui/icon_pause") {
    draw([&](Vec2 p) {
      return unite(roundBox(p, {-s * 0.3f, 0}, {s * 0.16f, s * 0.6f}, s * 0.06f),
                   roundBox(p, {s * 0.3f, 0}, {s * 0.16f, s * 0.6f}, s * 0.06f));
    });
  } else if (name == "ui/icon_play" || name == "ui/icon_next") {
    const bool next = name == "ui/icon_next";
    const Vec2 tri[3] = {{-s * 0.4f, -s * 0.6f}, {s * 0.6f, 0}, {-s * 0.4f, s * 0.6f}};
    draw([&](Vec2 p) {
      float d = polygon(p, tri, 3) - s * 0.06f;
      if (next) d = unite(d, roundBox(p, {s * 0.72f, 0}, {s * 0.1f, s * 0.55f}, s * 0.05f));
      return d;
    });
  } else if (name == "ui/icon_retry") {
    draw([&](Vec2 p) {
      // The arc covers 5 of the circle's 6.28 radians and leaves its gap on the left. The arrow
      // head sits over the end at -2.4, the upper left.
      float d = arc(p, {0, 0}, s * 0.55f, -2.4f, 2.6f);
      const Vec2 head[3] = {
          {-s * 0.75f, -s * 0.55f}, {-s * 0.1f, -s * 0.62f}, {-s * 0.38f, -s * 0.05f}};
      return unite(d, polygon(p, head, 3) - s * 0.03f);
    });
  } else if (name == "ui/icon_home" || name == "ui/icon_map") {
    const Vec2 roof[3] = {{-s * 0.75f, -s * 0.05f}, {0, -s * 0.72f}, {s * 0.75f, -s * 0.05f}};
    draw([&](Vec2 p) {
      float d = unite(polygon(p, roof, 3) - s * 0.04f,
                      roundBox(p, {0, s * 0.3f}, {s * 0.48f, s * 0.38f}, s * 0.05f));
      // The door is cut out last, from roof and walls together. It reaches down to 0.7 * s, just
      // past the walls' end at 0.68 * s, so it is open at the bottom.
      return subtract(d, roundBox(p, {0, s * 0.45f}, {s * 0.13f, s * 0.25f}, s * 0.04f));
    });
  } else if (name == "ui/icon_close") {
    draw([&](Vec2 p) {
      return unite(segment(p, {-s * 0.5f, -s * 0.5f}, {s * 0.5f, s * 0.5f}, t * 0.9f),
                   segment(p, {-s * 0.5f, s * 0.5f}, {s * 0.5f, -s * 0.5f}, t * 0.9f));
    });
  } else if (name == "ui/icon_sound_on" || name == "ui/icon_sound_off") {
    const bool on = endsWith(name, "_on");
    draw([&](Vec2 p) {
      float d = speaker(p);
      if (on) {
        d = unite(d, arc(p, {-s * 0.1f, 0}, s * 0.38f, -0.8f, 0.8f));
        d = unite(d, arc(p, {-s * 0.1f, 0}, s * 0.68f, -0.8f, 0.8f));
      } else {
        d = unite(d, segment(p, {s * 0.15f, -s * 0.3f}, {s * 0.7f, s * 0.3f}, t * 0.6f));
        d = unite(d, segment(p, {s * 0.15f, s * 0.3f}, {s * 0.7f, -s * 0.3f}, t * 0.6f));
      }
      return d;
    });
  } else if (name == "ui/icon_music_on" || name == "ui/icon_music_off") {
    const bool on = endsWith(name, "_on");
    draw([&](Vec2 p) {
      // The note is first cut by a widened slash, then the thinner slash is added, so a clear gap
      // separates the stroke from the note.
      return on ? note(p) : unite(subtract(note(p), slash(p) - t * 0.8f), slash(p));
    });
  } else if (name == "ui/icon_video") {
    draw([&](Vec2 p) {
      const Vec2 tri[3] = {{s * 0.35f, -s * 0.1f}, {s * 0.8f, -s * 0.4f}, {s * 0.8f, s * 0.4f}};
      const float body = roundBox(p, {-s * 0.22f, 0}, {s * 0.52f, s * 0.4f}, s * 0.1f);
      return unite(body, polygon(p, tri, 3) - s * 0.03f);
    });
  } else if (name == "ui/icon_lock") {
    draw([&](Vec2 p) {
      const float body = roundBox(p, {0, s * 0.25f}, {s * 0.52f, s * 0.4f}, s * 0.1f);
      // y points down, so the angles from -pi to 0 are the upper half circle. Its ends meet the
      // two legs, which run down into the body.
      const float shackle = arc(p, {0, -s * 0.15f}, s * 0.32f, -3.1416f, 0);
      const float legs = unite(roundBox(p, {-s * 0.32f, -s * 0.05f}, {t * 0.5f, s * 0.12f}, 0),
                               roundBox(p, {s * 0.32f, -s * 0.05f}, {t * 0.5f, s * 0.12f}, 0));
      return unite(unite(body, shackle), legs);
    });
  } else if (name == "ui/icon_settings") {
    draw([&](Vec2 p) {
      // A gear: a ring with eight teeth round a hole.
      const float a = std::atan2(p.y, p.x);
      // cos(a * 8) peaks eight times a turn. Scaling and clamping flatten the waves into teeth: no
      // height below 0.1, full height from about 0.43 up, so the radius goes from 0.58 * s to 0.74
      // * s.
      const float tooth = s * 0.16f * clamp01((std::cos(a * 8) - 0.1f) * 3);
      return subtract(circle(p, {0, 0}, s * 0.58f + tooth), circle(p, {0, 0}, s * 0.24f));
    });
  } else if (name == "ui/icon_star") {
    draw([&](Vec2 p) { return starShape(p, {0, s * 0.05f}, s * 0.8f); });
  } else { // ui/icon_heart
    draw([&](Vec2 p) { return heart(p, {0, 0}, s * 0.8f); });
  }
}

void paintPlain(Ctx& c, std::string_view name) {
  const float hw = c.hw, hh = c.hh, m = c.minHalf();
  if (name == "ui/circle") {
    c.solid([&](Vec2 p) { return circle(p, {0, 0}, m - 0.5f); }, Rgba{1, 1, 1, 1});
  } else if (name == "ui/glow") {
    c.fill(
        [&](Vec2 p) {
          return circle(p, {0, 0}, m);
        },
        [&](Vec2 p, float) {
          const float k = 1 - clamp01(length(p) / m);
          // Squaring makes the light fall off fast: full at the centre, a quarter at half the
          // radius, nothing at the edge.
          return Rgba{1, 1, 1, k * k};
        });
  } else if (name == "ui/sparkle") {
    c.fill(
        [&](Vec2 p) {
          return circle(p, {0, 0}, m);
        },
        [&](Vec2 p, float) {
          // Folding by absolute value lets one quadrant stand for all four, so the two terms below
          // give four rays.
          const Vec2 q{std::fabs(p.x) / m, std::fabs(p.y) / m};
          const float rays =
              std::max(0.0f, 1 - (q.x * 6 + q.y)) + std::max(0.0f, 1 - (q.y * 6 + q.x));
          const float core = std::max(0.0f, 1 - length(p) / (m * 0.45f));
          // At the centre the sum is 0.9 * 2 + 1 = 2.8, hence the clamp.
          return Rgba{1, 1, 1, clamp01(rays * 0.9f + core * core)};
        });
  } else if (name == "ui/heart") {
    c.fill(
        [&](Vec2 p) {
          return heart(p, {0, 0}, m * 0.95f);
        },
        [&](Vec2 p, float d) {
          Rgba col = mix(hex(0xff7a8c), hex(0xd0142f), clamp01((p.y + m) / (2 * m)));
          return mix(col, hex(0x7a0a1a), 1 - clamp01(-d / std::max(1.2f, m * 0.08f)));
        });
  } else if (name == "ui/white") {
    // Unlike the other shapes here, this one has no inset and fills its rect right to the edges.
    c.solid([&](Vec2 p) { return roundBox(p, {0, 0}, {hw, hh}, 0); }, Rgba{1, 1, 1, 1});
  } else {
    // A name nobody painted: a neutral tile, visible but plainly a stand-in.
    bevelled(
        c,
        [&](Vec2 p) {
          return roundBox(p, {0, 0}, {hw - 0.5f, hh - 0.5f}, m * 0.25f);
        },
        hex(0x8c93a8), std::max(1.5f, m * 0.2f));
  }
}

} // namespace platform::art
