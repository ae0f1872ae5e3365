#include "play/text_score_script.h"

#include <charconv>

#include "play/object_pool.h"
#include "play/pooled_object.h"

namespace {

constexpr float kRise = 0.3f;
constexpr float kRiseSeconds = 1.1f;
constexpr float kShrinkSeconds = 0.3f;

} // namespace

void TextScoreScript::remap(engine::Remap& /*m*/) {
  meshColor = nullptr; // the copy has a text of its own
}

void TextScoreScript::PlayTextScore(engine::Vec3 position, int score) {
  engine::GameObject& o = gameObject();
  o.setLocalPosition(position);
  targetPos = position + engine::Vec3{0, kRise, 0};
  meshColor = o.text();
  if (meshColor) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, score);
    meshColor->text.assign(digits, ec == std::errc{} ? end : digits);
  }
  // The tweens die with the label, and so does this behaviour: capturing
  // `this` is safe (and keeps the callbacks from allocating).
  rt().tweens().localY(o, targetPos.y, kRiseSeconds).ease(engine::Ease::Linear).onComplete([this] {
    shrink();
  });
}

void TextScoreScript::shrink() {
  engine::GameObject& o = gameObject();
  _restScale = o.localScale();
  rt().tweens().scale(o, {0, 0, 0}, kShrinkSeconds).ease(engine::Ease::OutQuad).onComplete([this] {
    backToPool();
  });
}

void TextScoreScript::backToPool() {
  engine::GameObject& o = gameObject();
  o.setLocalScale(_restScale);
  const PooledObject* marker = o.get<PooledObject>();
  if (ObjectPool* pool = marker ? marker->pool.get() : nullptr) pool->ReturnObject(o);
}

void TextScoreScript::onDisable() {
  engine::TextMesh* text = gameObject().text();
  if (!text) return;
  color = text->color;
  color.a = 255;
  text->color = color;
}
