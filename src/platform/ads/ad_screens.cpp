// The looks of the ad network's screens: the pages of its full-screen
// views, the moving part of the rewarded video, the banner strip, and the
// pieces they share (close control, action button, the advertised game's
// icon). All sizes are fractions of the play area.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ads/ad_overlay.h"

namespace platform {
namespace {

using Screen = AdView::Screen;

// The colour is 0xRRGGBB with alpha given apart: 0xffa23d becomes 255, 162, 61.
constexpr Colour rgb(std::uint32_t hex, std::uint8_t a = 255) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>((hex >> 8) & 0xFF),
          static_cast<std::uint8_t>(hex & 0xFF), a};
}

// Factors above 1 brighten and are held at 255: 240 times 1.15 is 276, stored as 255. Alpha is
// kept, so shading never changes how opaque a colour is.
Colour shade(Colour c, float f) {
  auto ch = [f](std::uint8_t x) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(static_cast<float>(x) * f), 0L, 255L));
  };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Hue, saturation and value all 0..1.
Colour hsv(float h, float s, float v) {
  // Only the fraction of the hue counts, spread over six sectors: 1.25 becomes 0.25, then 1.5,
  // which is sector 1, halfway through.
  h = (h - std::floor(h)) * 6;
  // A hue just below a whole number can round to a fraction of exactly 1, giving 6; the remainder
  // brings it back to row 0 instead of past the table.
  const int i = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  // Within a sector one channel holds v, one holds the floor p, and the third either falls along q
  // or rises along t.
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  const float rgbs[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  auto ch = [](float x) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255));
  };
  return {ch(rgbs[i][0]), ch(rgbs[i][1]), ch(rgbs[i][2]), 255};
}

// 0 -> 1 -> 0 as t goes over each whole number: a bounce.
float bounce(double t) { return static_cast<float>(1 - std::fabs(2 * (t - std::floor(t)) - 1)); }

// "before" N "after" in a caller's buffer: no string is built per frame.
std::string_view withNumber(char (&buf)[40], std::string_view before, long n,
                            std::string_view after) {
  // This copy is not checked: the two fixed parts must fit the 40 bytes together, with room left
  // for the number. The view returned points into the caller's buffer and lasts only as long as it
  // does.
  char* at = std::copy(before.begin(), before.end(), buf);
  // The number may not use the bytes that `after` needs, so the copy that follows stays inside the
  // buffer.
  at = std::to_chars(at, buf + sizeof buf - after.size(), n).ptr;
  at = std::copy(after.begin(), after.end(), at);
  return {buf, static_cast<std::size_t>(at - buf)};
}

constexpr std::string_view kGame = "Brick Blast Deluxe";
// Five copies of one three-byte UTF-8 character, so a size taken from this view is 15, not 5.
constexpr std::string_view kStars = "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85";

constexpr Colour kWhite = rgb(0xffffff);
constexpr Colour kInk = rgb(0x1d1f33);   // dark text on light cards
constexpr Colour kMuted = rgb(0x626884); // secondary text on light cards
constexpr Colour kGold = rgb(0xffc93a);
constexpr Colour kIconTop = rgb(0xffa23d), kIconBottom = rgb(0xff3d7f);

// The video's countdown, progress bar and status line.
constexpr float kCountdownX = 0.5f, kCountdownY = 0.585f, kCountdownR = 0.075f;
// Shared by the baked page, which draws the empty track, and the moving part, which fills it;
// separate numbers would let the two drift apart.
constexpr AdRect kTrack{0.12f, 0.655f, 0.76f, 0.011f};
// Holds the baked "Reward earned" once watched and the moving "Reward in" line before that, never
// both.
constexpr float kStatusY = 0.695f;

// Pale bricks scattered over a hero picture: x, y, w (fractions of it).
constexpr float kHeroBricks[][3] = {
    {0.04f, 0.34f, 0.15f}, {0.45f, 0.05f, 0.13f}, {0.74f, 0.1f, 0.17f}, {0.83f, 0.36f, 0.12f},
    {0.07f, 0.62f, 0.12f}, {0.78f, 0.72f, 0.16f}, {0.3f, 0.82f, 0.11f}, {0.6f, 0.86f, 0.1f}};

} // namespace

// --- Pieces -----------------------------------------------------------------------

void AdOverlay::closeControl(bool onLight, bool subdued) {
  // The disc fills 0.8 of the shorter side of the layout's area: an area of 100 by 80 pixels gives
  // a radius of 32.
  const compositor::Area r = place(ad_layout::kClose);
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  const float radius = std::min(r.w, r.h) * 0.5f * 0.8f;
  if (onLight) {
    shapes_.disc(cx, cy, radius, rgb(0xe4e7ef));
  } else {
    // A pale disc with a slightly smaller dark one over it leaves a rim. The rim is at least 1.5
    // pixels, so it survives in small windows; at radius 32 it is about 2.9.
    shapes_.disc(cx, cy, radius, rgb(0xffffff, subdued ? 90 : 210));
    shapes_.disc(cx, cy, radius - std::max(1.5f, radius * 0.09f), rgb(0x1c1f2e, 240));
  }
  // The cross reaches 0.36 of the radius each way from the centre and keeps a stroke of at least 2
  // pixels.
  const float k = radius * 0.36f, width = std::max(2.0f, radius * 0.15f);
  const Colour ink = onLight ? rgb(0x2e3247) : subdued ? rgb(0xb4b8c8) : kWhite;
  shapes_.stroke({cx - k, cy - k}, {cx + k, cy + k}, width, ink);
  shapes_.stroke({cx - k, cy + k}, {cx + k, cy - k}, width, ink);
}

void AdOverlay::actionButton(const char* label, Colour top, Colour bottom) {
  const compositor::Area r = place(ad_layout::kAction);
  // The face and the darker body beneath it are both shorter than the area by the lip, and the
  // body sits lower by it, so together they fill the area exactly.
  const float lip = std::max(2.0f, down(0.007f));
  const compositor::Area face{r.x, r.y, r.w, r.h - lip};
  const float radius = face.h / 2;
  shapes_.roundRect({r.x, r.y + lip, r.w, r.h - lip}, radius, shade(bottom, 0.62f));
  shapes_.roundRect(face, radius, top, bottom);
  // A highlight over the upper part of the face that fades downwards. It is drawn after the face
  // and before the label, so the letters stay clear of it.
  shapes_.roundRect(
      {face.x + radius * 0.6f, face.y + face.h * 0.07f, face.w - radius * 1.2f, face.h * 0.42f},
      face.h * 0.21f, rgb(0xffffff, 70), rgb(0xffffff, 8));
  text(label, face.x + face.w / 2, face.y + face.h / 2, 0.03f, true, kWhite);
}

void AdOverlay::appIcon(const compositor::Area& r) {
  shapes_.roundRect(r, r.w * 0.22f, kIconTop, kIconBottom);
  const float margin = r.w * 0.16f, gap = r.w * 0.05f;
  // Three bricks and two gaps fill the space between the margins. On an icon 100 pixels wide that
  // is (100 - 32 - 10) / 3, about 19.3 pixels a brick.
  const float bw = (r.w - 2 * margin - 2 * gap) / 3, bh = r.h * 0.1f;
  constexpr Colour rows[3] = {rgb(0xfff176), rgb(0xffffff), rgb(0x7ff5ff)};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 2 && col == 1) continue; // the one just broken
      const compositor::Area b{r.x + margin + static_cast<float>(col) * (bw + gap),
                               r.y + r.h * 0.17f + static_cast<float>(row) * (bh + gap), bw, bh};
      shapes_.roundRect(b, bh * 0.3f, rows[row]);
    }
  // On a 100-pixel icon the missing brick spans rows 47 to 57 and the ball's centre is on row 63,
  // just below the hole.
  shapes_.disc(r.x + r.w * 0.58f, r.y + r.h * 0.63f, r.w * 0.07f, kWhite);
  const float pw = r.w * 0.38f, ph = r.h * 0.08f;
  shapes_.roundRect({r.x + (r.w - pw) / 2, r.y + r.h * 0.77f, pw, ph}, ph / 2, kWhite);
}

// Here x is the left end of the row, not its middle as in text() by default.
void AdOverlay::stars(float x, float y, float height) {
  text(kStars, x, y, height, false, kGold, Align::Left);
}

// --- Rewarded video -----------------------------------------------------------------

// The page under the moving picture: header, countdown ring or tick, bar
// track, the lines that change only once, button and footer.
void AdOverlay::paintVideoPage(bool watched) {
  // The backdrop covers the whole target, so it has to come before everything else on the page.
  backdrop(rgb(0x090a12), rgb(0x161a2b));
  // The header is lined up on the middle of the close control, so it follows if the layout moves
  // that control.
  const float row = place(ad_layout::kClose).y + place(ad_layout::kClose).h / 2;
  // Only the badge's x and size are used; its y is replaced to centre it on the header row.
  const compositor::Area badge = place(0.05f, 0, 0.075f, 0.03f);
  const compositor::Area tag{badge.x, row - badge.h / 2, badge.w, badge.h};
  shapes_.roundRect(tag, tag.h * 0.28f, kGold);
  text("AD", tag.x + tag.w / 2, row, 0.019f, true, rgb(0x3b2c00));
  text("Rewarded video", tag.x + tag.w + across(0.03f), row, 0.027f, true, kWhite, Align::Left);
  // The cross stays dim until the video has been watched, then turns bright.
  closeControl(false, !watched);

  // With zero sizes, place() is used just to turn one fraction into a pixel; the other coordinate
  // is ignored.
  const float cx = place(kCountdownX, 0, 0, 0).x, cy = place(0, kCountdownY, 0, 0).y;
  const float r = across(kCountdownR);
  if (watched) {
    // A square whose corner radius is half its side is a circle; this form is used because it
    // takes two colours to shade between.
    shapes_.roundRect({cx - r, cy - r, 2 * r, 2 * r}, r, rgb(0x5be38a), rgb(0x1fae55));
    const float w = r * 0.17f;
    const engine::Vec2 a{cx - r * 0.42f, cy + r * 0.02f}, b{cx - r * 0.12f, cy + r * 0.32f},
        c{cx + r * 0.45f, cy - r * 0.3f};
    shapes_.stroke(a, b, w, kWhite);
    shapes_.stroke(b, c, w, kWhite);
    // Rounds the corner of the tick, where the two strokes meet at an angle.
    shapes_.disc(b.x, b.y, w / 2, kWhite);
  } else {
    // The ring is a gold disc with a dark one over it: a radius of 60 leaves 6 pixels of gold. The
    // middle stays empty for the count that paintVideoMotion() writes.
    shapes_.disc(cx, cy, r, kGold);
    shapes_.disc(cx, cy, r - std::max(2.0f, r * 0.1f), rgb(0x1c2033));
  }
  const compositor::Area track = place(kTrack.x, kTrack.y, kTrack.w, kTrack.h);
  shapes_.roundRect(track, track.h / 2, rgb(0x2a2e40));

  const float mid = place(0.5f, 0, 0, 0).x;
  // While the video still plays, the status row is left blank here because its text changes every
  // second and would be frozen into the baked page.
  if (watched) {
    text("Reward earned", mid, place(0, kStatusY, 0, 0).y, 0.031f, true, kGold);
    text("Close to collect", mid, place(0, 0.728f, 0, 0).y, 0.022f, false, rgb(0xc4c8da));
  } else {
    text("Watch to the end to earn it", mid, place(0, 0.728f, 0, 0).y, 0.021f, false,
         rgb(0x9ea3bb));
  }
  actionButton("Learn more", rgb(0x4aa3ff), rgb(0x1f6fe0));

  const compositor::Area icon = place(0.06f, 0.884f, 0, 0);
  // Taken from the width alone and used for both sides, so the icon is square whatever the play
  // area's shape.
  const float side = across(0.13f);
  appIcon({icon.x, icon.y, side, side});
  const float tx = icon.x + side + across(0.035f);
  text(kGame, tx, icon.y + side * 0.32f, 0.025f, true, kWhite, Align::Left);
  stars(tx, icon.y + side * 0.72f, 0.02f);
  text("Free", place(0.94f, 0, 0, 0).x, icon.y + side / 2, 0.022f, true, rgb(0x9ea3bb),
       Align::Right);
}

// The hue runs from 0.56 to 0.98, passing 0.77 halfway, while saturation and value stay fixed.
// Progress outside 0 to 1 is held at the ends.
Colour AdOverlay::videoTint(double progress) {
  // The picture's colours drift as it plays.
  return hsv(0.56f + 0.42f * static_cast<float>(std::clamp(progress, 0.0, 1.0)), 0.62f, 0.92f);
}

void AdOverlay::paintVideoPicture(Colour top) {
  // videoRect() answers in window pixels, so the origin is taken off here. In a bake the panel
  // starts at the image's corner; drawn directly, the origin is zero and nothing shifts.
  const compositor::Rect r = videoRect();
  shapes_.roundRect({static_cast<float>(r.x) - origin_.x, static_cast<float>(r.y) - origin_.y,
                     static_cast<float>(r.w), static_cast<float>(r.h)},
                    across(0.035f), top, shade(top, 0.42f));
}

// What moves over the page: the game in the picture, the count, the bar.
void AdOverlay::paintVideoMotion(const AdView& v) {
  // No origin is taken off: this runs outside any bake, straight on the window's picture, and
  // would be misplaced inside one.
  const compositor::Rect area = videoRect();
  const compositor::Area panel{static_cast<float>(area.x), static_cast<float>(area.y),
                               static_cast<float>(area.w), static_cast<float>(area.h)};
  const float p = static_cast<float>(std::clamp(v.progress, 0.0, 1.0));
  const float margin = panel.w * 0.06f, gap = panel.w * 0.014f;
  constexpr int kRows = 4, kCols = 7;
  // Seven bricks and six gaps fill the width between the margins: a panel of 1000 pixels gives
  // (1000 - 120 - 84) / 7, about 113.7 each.
  const float bw = (panel.w - 2 * margin - (kCols - 1) * gap) / kCols, bh = panel.h * 0.055f;
  const float top = panel.y + panel.h * 0.17f;
  constexpr std::uint32_t rowColours[kRows] = {0xff5a5f, 0xffa53d, 0xffd93d, 0x4cd97b};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // Each brick breaks at its own moment of the video.
      const float at = static_cast<float>(r * kCols + c) * 0.618034f + 0.137f;
      // The fraction of `at` scatters the moments: brick 0 has 0.137 and goes at about 0.17 of the
      // video, brick 1 has 0.755 and goes at about 0.73. All fall between 0.04 and 0.96, so the
      // wall is gone before "Level clear!" appears at 1.
      if (p >= 0.04f + 0.92f * (at - std::floor(at))) continue;
      const Colour col = rgb(rowColours[r]);
      const compositor::Area b{panel.x + margin + static_cast<float>(c) * (bw + gap),
                               top + static_cast<float>(r) * (bh + gap), bw, bh};
      shapes_.roundRect(b, bh * 0.28f, shade(col, 1.15f), shade(col, 0.8f));
    }
  const float ball = panel.w * 0.022f;
  // These bound the ball's centre, so they are drawn in by its radius: it turns at the side
  // margins, below the lowest bricks and just above the paddle.
  const float x0 = panel.x + margin + ball, x1 = panel.x + panel.w - margin - ball;
  const float y0 = top + kRows * (bh + gap) + ball, y1 = panel.y + panel.h * 0.86f - ball;
  // The place depends on progress alone, with no state kept between frames, so equal progress
  // draws an equal picture. At the start bounce(0.35) is 0.7, well to the right.
  const float bx = x0 + (x1 - x0) * bounce(p * 3.1 + 0.35);
  // The ball is lowest where the bounce's argument is a whole number, first at a progress of about
  // 0.22, and meets the paddle there.
  const float by = y0 + (y1 - y0) * (1 - bounce(p * 4.3 + 0.05));
  const float pw = panel.w * 0.22f, ph = panel.h * 0.035f;
  // The paddle is centred under the ball but stops at the margins; near a side the ball is still
  // above it, only off its middle.
  const float px = std::clamp(bx - pw / 2, panel.x + margin, panel.x + panel.w - margin - pw);
  shapes_.roundRect({px, panel.y + panel.h * 0.87f, pw, ph}, ph / 2, kWhite, rgb(0xc9d2f0));
  // The faint halo goes first so that the solid ball covers its middle.
  shapes_.disc(bx, by, ball * 2.2f, rgb(0xffffff, 50));
  shapes_.disc(bx, by, ball, kWhite);
  text("BRICK BLAST DELUXE", panel.x + margin, panel.y + panel.h * 0.085f, 0.024f, true, kWhite,
       Align::Left, true);
  if (p >= 1)
    text("Level clear!", panel.x + panel.w / 2, panel.y + panel.h * 0.42f, 0.042f, true, kGold,
         Align::Center, true);

  const compositor::Area track = place(kTrack.x, kTrack.y, kTrack.w, kTrack.h);
  compositor::Area done = track;
  // Never narrower than it is tall, so the rounded ends keep their shape: at progress 0 the bar is
  // a dot, not nothing.
  done.w = std::max(track.h, track.w * p);
  shapes_.roundRect(done, track.h / 2, rgb(0xffe066), rgb(0xffa41b));
  // Once watched, the baked page has the tick and "Reward earned" in the very places the count and
  // its line would take.
  if (v.watched) return;
  // Rounded up, so 0.2 seconds left still shows 1, and 0 appears only when no time remains. look()
  // rounds the same way; change both together, or a new count could go without a new digest.
  const long left = static_cast<long>(std::ceil(std::max(v.secondsLeft, 0.0)));
  char digits[8];
  // to_chars writes no terminator, so the text is passed with its length.
  const char* end = std::to_chars(digits, digits + sizeof digits, left).ptr;
  text({digits, static_cast<std::size_t>(end - digits)}, place(kCountdownX, 0, 0, 0).x,
       place(0, kCountdownY, 0, 0).y, 0.052f, true, kWhite);
  char line[40];
  text(withNumber(line, "Reward in ", left, " s"), place(0.5f, 0, 0, 0).x,
       place(0, kStatusY, 0, 0).y, 0.029f, true, kWhite);
}

// --- Interstitial ---------------------------------------------------------------

void AdOverlay::paintInterstitial() {
  backdrop(rgb(0x2a1656), rgb(0x0c0822));
  // As on the video's page, the header line is centred on the close control.
  const float row = place(ad_layout::kClose).y + place(ad_layout::kClose).h / 2;
  text("Advertisement", place(0.06f, 0, 0, 0).x, row, 0.022f, false, rgb(0xffffff, 190),
       Align::Left);
  closeControl(false, false);

  const compositor::Area card = place(0.06f, 0.125f, 0.88f, 0.56f);
  const float radius = across(0.05f);
  // A soft shadow: a few faint layers, each a little wider.
  for (int i = 1; i <= 4; ++i) {
    // Each layer is wider by one step, so they overlap most near the card and the shadow thins
    // outwards. With a play area 1000 pixels wide the layers reach 6, 12, 18 and 24 pixels past
    // its sides.
    const float grow = across(0.006f) * static_cast<float>(i);
    shapes_.roundRect(
        {card.x - grow, card.y + down(0.012f) - grow * 0.5f, card.w + 2 * grow, card.h + grow},
        radius + grow, rgb(0x000000, 34));
  }
  shapes_.roundRect(card, radius, kWhite, rgb(0xeef0f8));
  // The hero shares the card's corner and width, so it covers the card's top and must be drawn
  // after it.
  const compositor::Area hero{card.x, card.y, card.w, down(0.3f)};
  shapes_.roundRect(hero, radius, 0, rgb(0xff8a3d), rgb(0xff3d7f));
  // A brick's height comes from its own width, not the hero's height, so bricks keep their
  // proportions in heroes of any shape.
  for (const auto& b : kHeroBricks)
    shapes_.roundRect(
        {hero.x + b[0] * hero.w, hero.y + b[1] * hero.h, b[2] * hero.w, b[2] * hero.w * 0.38f},
        b[2] * hero.w * 0.1f, rgb(0xffffff, 60));
  const float side = across(0.27f), ring = across(0.014f);
  const compositor::Area icon{hero.x + (hero.w - side) / 2, hero.y + (hero.h - side) / 2, side,
                              side};
  // The same shape as the white frame drawn next but one ring width lower, so a dark edge shows
  // below it as a shadow.
  shapes_.roundRect({icon.x - ring, icon.y - ring + ring, side + 2 * ring, side + 2 * ring},
                    side * 0.22f + ring, rgb(0x000000, 60));
  shapes_.roundRect({icon.x - ring, icon.y - ring, side + 2 * ring, side + 2 * ring},
                    side * 0.22f + ring, kWhite);
  appIcon(icon);
  const float ribbonH = down(0.032f);
  // The ribbon is fitted to its text, so the height and weight measured here must match those
  // drawn below.
  const float ribbonW = textWidth("PLAY FREE", 0.018f, true) + ribbonH * 1.2f;
  const compositor::Area ribbon{hero.x + across(0.04f), hero.y + down(0.02f), ribbonW, ribbonH};
  shapes_.roundRect(ribbon, ribbon.h / 2, rgb(0xfff0a8), kGold);
  text("PLAY FREE", ribbon.x + ribbon.w / 2, ribbon.y + ribbon.h / 2, 0.018f, true, rgb(0x5a3b00));

  const float cx = card.x + card.w / 2;
  text(kGame, cx, place(0, 0.475f, 0, 0).y, 0.04f, true, kInk);
  text("Play free \xE2\x80\x94 500 levels of brick smashing", cx, place(0, 0.514f, 0, 0).y, 0.021f,
       false, kMuted);
  // The rating row, centred as a whole.
  constexpr std::string_view kRating = "4.8  \xC2\xB7  1M+ players";
  const float starsW = textWidth(kStars, 0.024f, false), gapW = across(0.03f);
  // Stars, gap and rating are centred as one: widths of 100, 30 and 170 start the row 150 pixels
  // left of the middle.
  const float ratingX = cx - (starsW + gapW + textWidth(kRating, 0.02f, false)) / 2;
  const float starsY = place(0, 0.555f, 0, 0).y;
  stars(ratingX, starsY, 0.024f);
  text(kRating, ratingX + starsW + gapW, starsY, 0.02f, false, kMuted, Align::Left);
  constexpr std::string_view chips[] = {"500+ levels", "Offline play", "Daily gifts"};
  const float chipY = place(0, 0.625f, 0, 0).y, chipH = down(0.036f);
  const float pad = across(0.026f), chipGap = across(0.02f);
  // Starting at minus one gap cancels the one added after the last chip: three chips of 100 with
  // gaps of 20 make 340, not 360.
  float chipsW = -chipGap;
  for (std::string_view chip : chips) chipsW += textWidth(chip, 0.018f, true) + 2 * pad + chipGap;
  float x = cx - chipsW / 2;
  for (std::string_view chip : chips) {
    // The same sum as in the measuring loop above; if the two differ, the row is no longer
    // centred.
    const float chipW = textWidth(chip, 0.018f, true) + 2 * pad;
    shapes_.roundRect({x, chipY - chipH / 2, chipW, chipH}, chipH / 2, rgb(0xefe8ff));
    text(chip, x + chipW / 2, chipY, 0.018f, true, rgb(0x6a48d8));
    x += chipW + chipGap;
  }
  actionButton("Install", rgb(0x4be07f), rgb(0x18a84c));
  text("Ad  \xC2\xB7  Free to play  \xC2\xB7  Offers in-app purchases", cx, place(0, 0.9f, 0, 0).y,
       0.018f, false, rgb(0xffffff, 150));
}

// --- The banner's page ------------------------------------------------------------

void AdOverlay::paintBannerPage() {
  backdrop(rgb(0xf4f6fb), rgb(0xe4e8f1));
  const compositor::Area bar = place(0, 0, 1, 0.125f);
  shapes_.gradientRect(bar, kWhite, rgb(0xf8f9fc));
  // The rule lies inside the bar's lower edge and is at least one pixel high, so it does not
  // vanish in a small window.
  const compositor::Area rule{bar.x, bar.y + bar.h - std::max(1.0f, down(0.0015f)), bar.w,
                              std::max(1.0f, down(0.0015f))};
  shapes_.gradientRect(rule, rgb(0xd5d9e4), rgb(0xd5d9e4));
  // The two header lines sit above and below this row, so together they stay level with the close
  // control.
  const float row = place(ad_layout::kClose).y + place(ad_layout::kClose).h / 2;
  const float left = place(0.06f, 0, 0, 0).x;
  text("Sponsored", left, row - down(0.012f), 0.027f, true, kInk, Align::Left);
  text("brickblast.example", left, row + down(0.017f), 0.018f, false, kMuted, Align::Left);
  closeControl(true, false);

  const compositor::Area hero = place(0.06f, 0.155f, 0.88f, 0.25f);
  shapes_.roundRect(hero, across(0.045f), rgb(0x2fd4d6), rgb(0x3d5afe));
  // The hero picture's bricks again, placed by fractions of this wider and lower area.
  for (const auto& b : kHeroBricks)
    shapes_.roundRect(
        {hero.x + b[0] * hero.w, hero.y + b[1] * hero.h, b[2] * hero.w, b[2] * hero.w * 0.38f},
        b[2] * hero.w * 0.1f, rgb(0xffffff, 55));
  const float hx = hero.x + hero.w / 2;
  text("BRICK BLAST", hx, hero.y + hero.h * 0.4f, 0.055f, true, kWhite, Align::Center, true);
  text("DELUXE", hx, hero.y + hero.h * 0.64f, 0.032f, true, kGold, Align::Center, true);

  const float side = across(0.17f);
  const compositor::Area icon{left, place(0, 0.44f, 0, 0).y, side, side};
  appIcon(icon);
  // The three lines beside the icon hang from its size, so they keep to its height if the icon is
  // resized.
  const float tx = icon.x + side + across(0.04f);
  text(kGame, tx, icon.y + side * 0.2f, 0.03f, true, kInk, Align::Left);
  text("Brick Studio  \xC2\xB7  Arcade", tx, icon.y + side * 0.52f, 0.019f, false, kMuted,
       Align::Left);
  stars(tx, icon.y + side * 0.82f, 0.021f);

  constexpr std::string_view lines[] = {"Aim, bounce and smash your way through",
                                        "hundreds of bright, bouncy levels.",
                                        "Free to play. No Wi-Fi needed."};
  float y = place(0, 0.6f, 0, 0).y;
  for (std::string_view line : lines) {
    text(line, left, y, 0.021f, false, rgb(0x454a63), Align::Left);
    // Rows are 0.033 of the height apart, from 0.6: the third line lies at 0.666, and one more
    // would go to 0.699.
    y += down(0.033f);
  }
  actionButton("Visit", rgb(0xffae3d), rgb(0xf07800));
  text("Opens the advertiser's page", hx, place(0, 0.895f, 0, 0).y, 0.018f, false, kMuted);
}

// --- The banner strip -------------------------------------------------------------

void AdOverlay::paintBanner() {
  const compositor::Area b = place(ad_layout::kBanner);
  // This whole-pixel rectangle is in window coordinates, unlike `b`, which place() has already
  // shifted; taking off the origin puts its corner at 0, 0 of the baked image.
  compositor::Rect all = bannerRect();
  all.x -= static_cast<int>(origin_.x);
  all.y -= static_cast<int>(origin_.y);
  // Opaque all over: it goes over whatever the game's frame left there.
  shapes_.fill(all, rgb(0xf1f3f8));
  // `b` can end between pixels, so the solid fill under it is what guarantees the edges of the
  // strip.
  shapes_.gradientRect(b, kWhite, rgb(0xe8ebf3));
  // The height is cut to whole pixels, then held to at least 1: a play area 1200 high gives 2, one
  // 400 high would give 0 and gets 1.
  const compositor::Rect rule{all.x, all.y, all.w, std::max(1, static_cast<int>(down(0.002f)))};
  shapes_.fill(rule, rgb(0xc9cedc));

  const float h = b.h, cy = b.y + h / 2;
  const compositor::Area tag{b.x + across(0.03f), cy - h * 0.19f, across(0.07f), h * 0.38f};
  shapes_.roundRect(tag, tag.h * 0.25f, rgb(0xffc400));
  text("AD", tag.x + tag.w / 2, cy, 0.017f, true, rgb(0x3b2c00));
  const float side = h * 0.74f;
  const compositor::Area icon{tag.x + tag.w + across(0.03f), cy - side / 2, side, side};
  appIcon(icon);
  const float tx = icon.x + side + across(0.03f);
  text(kGame, tx, cy - h * 0.17f, 0.023f, true, kInk, Align::Left);
  // The drawn width comes back from text(), so the stars follow the words at any size; it is 0 if
  // no text image could be had.
  const float w = text("Play free", tx, cy + h * 0.2f, 0.018f, false, kMuted, Align::Left);
  stars(tx + w + across(0.02f), cy + h * 0.2f, 0.015f);
  // Measured back from the strip's right end, so the button keeps its margin there however long
  // the texts on the left are.
  const compositor::Area play{b.x + b.w - across(0.05f) - across(0.19f), cy - h * 0.26f,
                              across(0.19f), h * 0.52f};
  shapes_.roundRect(play, play.h / 2, rgb(0x4be07f), rgb(0x18a84c));
  text("PLAY", play.x + play.w / 2, cy, 0.02f, true, kWhite);
}

} // namespace platform
