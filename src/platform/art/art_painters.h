/*
 * Gives the painters one shared signature, a Ctx to draw into and the sprite's name, so that a
 * function such as paintPickup can serve a family of names and choose its variant by comparing
 * them. The two shape functions draw nothing themselves: they return a signed distance, negative
 * inside the outline, which a painter can combine with other shapes before handing it to the Ctx.
 */
#pragma once
// The painters behind each sprite name (art.cpp maps names onto them).
#include <string_view>

#include "platform/art/art_kit.h"

namespace platform::art {

void paintColourBrick(Ctx& c, std::string_view name);
void paintMetalBrick(Ctx& c, std::string_view name);
void paintBlockBrick(Ctx& c, std::string_view name);
void paintBall(Ctx& c, std::string_view name);
void paintFlame(Ctx& c, std::string_view name);
void paintPaddle(Ctx& c, std::string_view name);
void paintWall(Ctx& c, std::string_view name);
void paintFloor(Ctx& c, std::string_view name);
void paintBackground(Ctx& c, std::string_view name);
void paintEffect(Ctx& c, std::string_view name);
void paintMote(Ctx& c, std::string_view name);
void paintConfetti(Ctx& c, std::string_view name);

void paintPickup(Ctx& c, std::string_view name);
void paintExplosion(Ctx& c, std::string_view name);
void paintFinger(Ctx& c, std::string_view name);

void paintPanel(Ctx& c, std::string_view name);
void paintButton(Ctx& c, std::string_view name);
void paintStar(Ctx& c, std::string_view name);
void paintBar(Ctx& c, std::string_view name);
void paintIcon(Ctx& c, std::string_view name);
void paintCoin(Ctx& c, std::string_view name);
void paintPlain(Ctx& c, std::string_view name);

void paintLevelBadge(Ctx& c, std::string_view name);
void paintRoad(Ctx& c, std::string_view name);
void paintSky(Ctx& c, std::string_view name);
void paintProp(Ctx& c, std::string_view name);
void paintLogo(Ctx& c, std::string_view name);
void paintShop(Ctx& c, std::string_view name);

// Shapes the pickups and the interface share.
float starShape(Vec2 p, Vec2 at, float r);
// s is a scale, not a radius: the tip lies one s above the anchor and the round base ends 0.9 s
// below it.
float flameShape(Vec2 p, Vec2 at, float s);
void paintPlusFive(Ctx& c, Vec2 at, float s, Rgba color);

} // namespace platform::art
