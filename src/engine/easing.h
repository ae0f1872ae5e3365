#pragma once
// Easing curves for tweens.
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBounce, OutBounce };
// The tweening library's default curve.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float ease(Ease curve, float t);

} // namespace engine
