/*
 * Draws the network's views in two layers: what stands still is baked into textures, what moves is
 * painted over the copy. draw() picks the view, bake() turns the renderer to a texture and sets
 * origin_ so the same paint code serves window and texture, and copy() puts the result on screen.
 * When a bake fails, the paint code runs straight onto the window. Positions come from box_, so
 * resize() has to run before the first draw.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

using Screen = AdView::Screen;

// Rounds both edges rather than the size, so neighbours sharing an edge leave no gap: x 10.4 and w
// 5.2 give edges 10 and 16, a width of 6 where rounding w alone gives 5.
SDL_Rect pixels(const SDL_FRect& r) {
  const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
  return {x, y, static_cast<int>(std::lround(r.x + r.w)) - x,
          static_cast<int>(std::lround(r.y + r.h)) - y};
}

} // namespace

AdOverlay::AdOverlay(SDL_Renderer* renderer, const FontFiles& fonts, std::ostream& err)
    : renderer_(renderer), texts_(renderer, fonts.regular, fonts.bold, err), shapes_(renderer) {}

// The cached pixels were made for the old size, so all of them go; pageKey_ at -1 stands for no
// page held and forces a new bake.
void AdOverlay::resize(const Letterbox& box) {
  box_ = box;
  texts_.clear();
  page_.reset();
  banner_.reset();
  picture_.reset();
  pageKey_ = -1;
}

std::uint64_t AdOverlay::look(const AdView& v) {
  if (v.screen == Screen::None) return v.bannerShown ? 1 : 0;
  std::uint64_t h = 2 + static_cast<std::uint64_t>(v.screen);
  if (v.screen != Screen::RewardedVideo) return h;
  // The video moves with its progress; a bar pixel is far coarser than this.
  h = h * 1000003 + (v.watched ? 1 : 0);
  // Rounded up just as the countdown text is, so the digest changes when the shown number does:
  // 4.2 and 4.9 both count as 5.
  h = h * 1000003 + static_cast<std::uint64_t>(std::ceil(std::max(v.secondsLeft, 0.0)));
  return h * 1000003 +
         static_cast<std::uint64_t>(std::lround(std::clamp(v.progress, 0.0, 1.0) * 4096));
}

void AdOverlay::draw(const AdView& v) {
  texts_.nextFrame();
  SDL_BlendMode before = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer_, &before);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (v.screen == Screen::None) {
    if (v.bannerShown) {
      const SDL_Rect r = bannerRect();
      if (banner_ || bake(banner_, r.x, r.y, r.w, r.h, [this] { paintBanner(); })) {
        copy(banner_.get(), r, SDL_BLENDMODE_NONE);
      } else {
        // A texture cuts off what spills past its edges; painting straight to the window needs the
        // clip to do the same.
        SDL_RenderSetClipRect(renderer_, &r);
        paintBanner();
      }
    }
  } else {
    const bool watched = v.screen == Screen::RewardedVideo && v.watched;
    // Two keys per screen, so the video page is baked again once the reward is earned; watched is
    // forced false elsewhere to keep other pages at one key.
    const int key = static_cast<int>(v.screen) * 2 + (watched ? 1 : 0);
    auto paintPage = [&] {
      switch (v.screen) {
      case Screen::RewardedVideo: paintVideoPage(watched); break;
      case Screen::Interstitial: paintInterstitial(); break;
      case Screen::BannerPage: paintBannerPage(); break;
      case Screen::None: break;
      }
    };
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A failed bake leaves -1, so this frame paints directly and the next one tries again.
    if (key != pageKey_) pageKey_ = bake(page_, 0, 0, w, h, paintPage) ? key : -1;
    if (pageKey_ == key)
      copy(page_.get(), {0, 0, w, h}, SDL_BLENDMODE_NONE);
    else
      paintPage();
    if (v.screen == Screen::RewardedVideo) {
      drawVideoPicture(v.progress);
      paintVideoMotion(v);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, before);
}

template <class Paint>
bool AdOverlay::bake(Texture& tex, int x, int y, int w, int h, Paint&& paint) {
  if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
  int texW = 0, texH = 0;
  if (tex) SDL_QueryTexture(tex.get(), nullptr, nullptr, &texW, &texH);
  if (!tex || texW != w || texH != h)
    tex.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  if (!tex || SDL_SetRenderTarget(renderer_, tex.get()) != 0) {
    tex.reset();
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Starts fully transparent, so the corners a rounded shape leaves out stay see-through in the
  // copy.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // place() takes this off: with a banner at window row 1800, a piece at 1810 lands on row 10 of
  // its texture.
  origin_ = {static_cast<float>(x), static_cast<float>(y)};
  paint();
  origin_ = {};
  SDL_SetRenderTarget(renderer_, before);
  // paint may have switched blending off, as the video picture's does, and the rest of the frame
  // needs it.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void AdOverlay::drawVideoPicture(double progress) {
  const SDL_Color tint = videoTint(progress);
  const SDL_Rect r = videoRect();
  // Painted once in white and greys, tinted as the video plays.
  if (picture_ || bake(picture_, r.x, r.y, r.w, r.h, [this] {
        // Straight into the texture, edges and all: blended onto nothing
        // they would darken.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        paintVideoPicture({255, 255, 255, 255});
      })) {
    // Tinting multiplies the stored greys, so the colour can change each frame without painting
    // again.
    SDL_SetTextureColorMod(picture_.get(), tint.r, tint.g, tint.b);
    copy(picture_.get(), r, SDL_BLENDMODE_BLEND);
  } else {
    paintVideoPicture(tint);
  }
}

void AdOverlay::copy(SDL_Texture* tex, const SDL_Rect& at, SDL_BlendMode blend) {
  SDL_SetTextureBlendMode(tex, blend);
  SDL_RenderCopy(renderer_, tex, nullptr, &at);
}

// --- Where things go --------------------------------------------------------------

SDL_FRect AdOverlay::place(float x, float y, float w, float h) const {
  const IRect& a = box_.pixelArea();
  return {static_cast<float>(a.x) - origin_.x + across(x),
          static_cast<float>(a.y) - origin_.y + down(y), across(w), down(h)};
}

SDL_Rect AdOverlay::bannerRect(const Letterbox& frame) {
  const IRect& a = frame.pixelArea();
  const auto w = static_cast<float>(a.w), h = static_cast<float>(a.h);
  return pixels({static_cast<float>(a.x) + ad_layout::kBanner.x * w,
                 static_cast<float>(a.y) + ad_layout::kBanner.y * h, ad_layout::kBanner.w * w,
                 ad_layout::kBanner.h * h});
}

// In window pixels, without origin_ taken off; code painting into a texture subtracts it itself.
SDL_Rect AdOverlay::videoRect() const {
  const IRect& a = box_.pixelArea();
  return pixels({static_cast<float>(a.x) + across(0.04f), static_cast<float>(a.y) + down(0.125f),
                 across(0.92f), down(0.39f)});
}

void AdOverlay::backdrop(SDL_Color top, SDL_Color bottom) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Solid first: what the last frame left is covered whatever the geometry
  // leaves at its edges.
  SDL_SetRenderDrawColor(renderer_, bottom.r, bottom.g, bottom.b, 255);
  SDL_RenderClear(renderer_);
  shapes_.gradientRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, top, bottom);
}

float AdOverlay::text(std::string_view s, float x, float y, float height, bool bold, SDL_Color c,
                      Align align, bool shadow) {
  // height is a fraction while x and y are pixels: 0.03 of an area 1000 pixels tall asks for 30,
  // and a tiny area still asks for 1.
  const int px = std::max(1, static_cast<int>(std::lround(down(height))));
  const TextTexture* t = texts_.get(s, px, bold, shadow, c);
  if (!t) return 0;
  // The texture is cached between draws, so its alpha is set again for each use.
  SDL_SetTextureAlphaMod(t->texture, c.a);
  const float w = static_cast<float>(t->textW);
  const float left = align == Align::Center ? x - w / 2 : align == Align::Right ? x - w : x;
  // Whole pixels: the glyphs are drawn one to one, as sharp as rendered.
  const SDL_FRect dst{std::round(left) - static_cast<float>(t->inset),
                      std::round(y - static_cast<float>(t->textH) / 2) -
                          static_cast<float>(t->inset),
                      static_cast<float>(t->texW), static_cast<float>(t->texH)};
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  return w;
}

float AdOverlay::textWidth(std::string_view s, float height, bool bold) {
  const TextTexture* t =
      texts_.get(s, std::max(1, static_cast<int>(std::lround(down(height)))), bold, false);
  return t ? static_cast<float>(t->textW) : 0;
}

} // namespace platform
