#include "app/game_interface.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/game_interface_kit.h"
#include "app/win_celebration.h"
#include "engine/remap.h"
#include "levels/rate_us.h"
#include "ui/star_marks.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Runtime;
using engine::Vec2;
using namespace kit;

// The heads-up display covers the strip above the brick field, whose top
// row starts 248 units down a 9:16 screen: nothing of it may reach lower.
constexpr float kHudHeight = 246;
constexpr float kRowOne = 30, kRowTwo = 74; // captions, then figures, from the top
// The second row: pause, the star bar, the next star's score, the switches.
// Buttons are kTapSide square with kTapGap between them (48 and 8 dp on a
// 360 dp wide phone: 1080 reference units are 360 dp).
constexpr float kBarRow = 174;
constexpr float kTapSide = 144, kTapGap = 24;
constexpr float kBarLeft = 184, kBarWidth = 336, kBarHeight = 36;
constexpr float kHudStar = 70;
constexpr float kLimitRest = UiManager::kLimitRestScale;

// Moves the HUD's star marks along the progress bar to their thresholds
// once the level's targets are known, so each star lights just as the
// fill reaches it; close thresholds keep the marks a star apart.
class StarMarks final : public engine::BehaviourOf<StarMarks> {
public:
  Ref<UiManager> ui;
  std::array<engine::ObjRef, 3> marks;
  float width = kBarWidth;
  float minGap = kHudStar; // side by side, never over one another

  void update(float) override {
    if (placed_) return;
    const UiManager* u = ui.get();
    if (!u || u->_targetstar3 <= 0) return;
    const auto at =
        ui::starMarkPositions({u->_targetstar1, u->_targetstar2, u->_targetstar3}, width, minGap);
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (GameObject* m = marks[i].get()) m->setLocalPosition({at[i], 0, 0});
    placed_ = true;
  }
  void remap(engine::Remap& m) override {
    m(ui);
    for (engine::ObjRef& r : marks) m(r);
  }

private:
  bool placed_ = false;
};

// A caption over a figure, as the HUD shows level, score and moves.
Ref<engine::Label> counter(Runtime& rt, GameObject& hud, std::string name, float x,
                           std::string_view caption, const Text& figure, float figureScale = 1,
                           float captionSize = 30) {
  label(rt, hud, name + "Caption", {kTopLeft, {x, -kRowOne}, {280, 44}},
        {caption, captionSize, kCaption});
  const Vec2 size{300 / figureScale, 84 / figureScale};
  engine::Label& l = label(rt, hud, std::move(name), {kTopLeft, {x, -kRowTwo}, size}, figure);
  l.gameObject().setLocalScale({figureScale, figureScale, 1});
  return l.self();
}

// Sparkles over a counter when a caught bonus lands on it (beside the
// counter, not under it, so that the counter's pulse leaves them alone).
engine::Ref<engine::ParticleBurst> burstAt(Runtime& rt, GameObject& hud, std::string name, float x,
                                           engine::Color color) {
  auto& b = box(rt, hud, std::move(name), {kTopLeft, {x, -kRowTwo}, {10, 10}})
                .add<engine::ParticleBurst>();
  b.color = color;
  b.count = 22;
  b.speed = 640;
  b.size = 72;
  return b.self();
}

void buildStarBar(Runtime& rt, GameObject& hud, UiManager& ui) {
  GameObject& bar = box(rt, hud, "StarBar",
                        {kTopLeft, {kBarLeft + kBarWidth / 2, -kBarRow}, {kBarWidth, kBarHeight}});
  ui._sliderBar = bar.add<engine::Slider>().self();
  auto& marks = bar.add<StarMarks>();
  marks.ui = ui.self();
  std::array<engine::ObjRef*, 3> lit{&ui._star1, &ui._star2, &ui._star3};
  for (std::size_t i = 0; i < lit.size(); ++i) {
    const float x = kBarWidth * static_cast<float>(i + 1) / 3; // until the targets are known
    GameObject& star = starSlot(rt, bar, "Star" + std::to_string(i + 1),
                                {{0, 0.5f}, {x, 0}, {kHudStar, kHudStar}});
    *lit[i] = star.handle();
    marks.marks[i] = star.parent()->handle();
  }
  // The next star's score, beside the bar, clear of the last star mark,
  // which sits on the bar's end.
  const float x = kBarLeft + kBarWidth + kHudStar / 2 + 32;
  image(rt, hud, "TargetStar", {kTopLeft, {x, -kBarRow}, {40, 40}}, "ui/star");
  ui._target = label(rt, hud, "Target", {kTopLeft, {x + 30 + 55, -kBarRow}, {110, 50}},
                     {"0", 34, kGold, true, engine::TextAlign::Left})
                   .self();
}

void buildSwitches(Runtime& rt, GameObject& hud, UiManager& ui) {
  const Ref<UiManager> u = ui.self();
  ui._soundOn = rt.sprite("ui/round_sound_on");
  ui._soundOff = rt.sprite("ui/round_sound_off");
  ui._musicOn = rt.sprite("ui/round_music_on");
  ui._musicOff = rt.sprite("ui/round_music_off");
  // The face is the button's own picture: the controller swaps it.
  const float musicX = 1080 - kTapGap - kTapSide / 2, soundX = musicX - kTapSide - kTapGap;
  auto& sound = button(rt, hud, "SoundButton", {kTopLeft, {soundX, -kBarRow}, {kTapSide, kTapSide}},
                       {"ui/round_sound_on"}, call(u, "SoundClick", &UiManager::SoundClick));
  auto& music = button(rt, hud, "MusicButton", {kTopLeft, {musicX, -kBarRow}, {kTapSide, kTapSide}},
                       {"ui/round_music_on"}, call(u, "MusicClick", &UiManager::MusicClick));
  ui._soundButton = sound.self();
  ui._musicButton = music.self();
}

void buildHud(Runtime& rt, GameObject& canvas, UiManager& ui) {
  GameObject& hud = box(rt, canvas, "Hud", {kTop, {0, -kHudHeight / 2}, {1080, kHudHeight}});
  // The plate runs past the top edge, so only its lower corners show.
  image(rt, hud, "Plate", {kCentre, {0, 30}, {1120, kHudHeight + 60}}, "ui/panel_dark");

  ui._level = counter(rt, hud, "Level", 200, "LEVEL", {"1", 64});
  ui._score = counter(rt, hud, "Score", 540, "SCORE", {"0", 76, kGold});
  // The balls in play beside the returns left: one ball past the paddle
  // ends the level, however many returns are left.
  ui._balls = counter(rt, hud, "Balls", 345, "BALLS", {"1", 64});
  image(rt, hud, "BallIcon", {kTopLeft, {345 - 52, -kRowTwo}, {40, 40}}, "ball");
  // A return is a ball coming back off the paddle; the caption says so.
  ui._limit =
      counter(rt, hud, "Moves", 930, "PADDLE RETURNS", {"0", 64 / kLimitRest}, kLimitRest, 24);
  ui.scoreParticles = burstAt(rt, hud, "ScoreBurst", 540, kGold);
  ui.movesParticles = burstAt(rt, hud, "MovesBurst", 930, {150, 255, 190, 255});

  button(rt, hud, "PauseButton",
         {kTopLeft, {kTapGap / 2 + kTapSide / 2, -kBarRow}, {kTapSide, kTapSide}},
         {"ui/round_pause"}, call(ui.self(), "ShowPause", &UiManager::ShowPause));
  buildStarBar(rt, hud, ui);
  buildSwitches(rt, hud, ui);
}

// --- Popups ----------------------------------------------------------------

void buildWin(Runtime& rt, GameObject& canvas, UiManager& ui) {
  const Ref<UiManager> u = ui.self();
  GameObject& win = popup(rt, canvas, "WinPopup", {kCentre, {0, 40}, {880, 960}},
                          "ui/button_orange", "LEVEL COMPLETE");
  ui._winCanvas = win.handle();

  std::array<engine::ObjRef*, 3> lit{&ui._winStar1, &ui._winStar2, &ui._winStar3};
  const std::array<Place, 3> slots{Place{kTop, {-240, -290}, {190, 190}},
                                   Place{kTop, {0, -250}, {250, 250}},
                                   Place{kTop, {240, -290}, {190, 190}}};
  image(rt, win, "Glow", {kTop, {0, -260}, {620, 420}}, "ui/glow", {255, 214, 110, 120});
  for (std::size_t i = 0; i < lit.size(); ++i)
    *lit[i] = starSlot(rt, win, "Star" + std::to_string(i + 1), slots[i]).handle();

  label(rt, win, "ScoreCaption", {kTop, {0, -470}, {400, 50}}, {"SCORE", 40, kInkSoft, false});
  GameObject& plate =
      image(rt, win, "ScorePlate", {kTop, {0, -570}, {520, 140}}, "ui/panel_dark").gameObject();
  ui._winScore =
      label(rt, plate, "WinScore", {kCentre, {0, 0}, {480, 110}}, {"0", 84, kGold}).self();

  const float row = -820;
  button(rt, win, "MapButton", {kTop, {-290, row}, {170, 160}}, {"ui/button_blue", "ui/icon_map"},
         call(u, "GoMap", &UiManager::GoMap));
  button(rt, win, "NextButton", {kTop, {0, row}, {340, 170}}, {"ui/button", "ui/icon_next", "NEXT"},
         call(u, "NextLevel", &UiManager::NextLevel));
  button(rt, win, "RetryButton", {kTop, {290, row}, {170, 160}},
         {"ui/button_orange", "ui/icon_retry"}, call(u, "RetryLevel", &UiManager::RetryLevel));
  buildWinConfetti(rt, win, {*lit[0], *lit[1], *lit[2]}, {slots[0].at, slots[1].at, slots[2].at});
}

// Every level won: the ending. Its stars light one by one, the stars of
// every level count up on the plate, confetti flies, and the map button
// (the main way on) opens the map at its top; the last level can be
// played once more.
void buildEnd(Runtime& rt, GameObject& canvas, UiManager& ui) {
  const Ref<UiManager> u = ui.self();
  GameObject& end =
      popup(rt, canvas, "EndPopup", {kCentre, {0, 40}, {880, 960}}, "ui/button_purple", "THE END");
  ui._endCanvas = end.handle();
  image(rt, end, "Glow", {kTop, {0, -260}, {620, 420}}, "ui/glow", {255, 214, 110, 120});
  const std::array<Place, 3> crown{Place{kTop, {-240, -290}, {190, 190}},
                                   Place{kTop, {0, -250}, {250, 250}},
                                   Place{kTop, {240, -290}, {190, 190}}};
  for (std::size_t i = 0; i < crown.size(); ++i)
    ui._endCrown[i] = starSlot(rt, end, "Star" + std::to_string(i + 1), crown[i]).handle();
  label(rt, end, "AllDone", {kTop, {0, -440}, {800, 70}},
        {"EVERY LEVEL COMPLETE!", 54, kInk, false});
  label(rt, end, "StarsCaption", {kTop, {0, -505}, {600, 50}},
        {"STARS COLLECTED", 36, kInkSoft, false});
  GameObject& plate =
      image(rt, end, "StarsPlate", {kTop, {0, -610}, {640, 140}}, "ui/panel_dark").gameObject();
  // The star on the left, the figure after it with a clear gap.
  image(rt, plate, "Star", {{0, 0.5f}, {78, 0}, {86, 86}}, "ui/star");
  ui._endStars = label(rt, plate, "EndStars", {{0, 0.5f}, {150 + 230, 0}, {460, 100}},
                       {"0/0", 64, kGold, true, engine::TextAlign::Left})
                     .self();

  const float row = -830;
  button(rt, end, "EndMapButton", {kTop, {-115, row}, {500, 170}},
         {"ui/button", "ui/icon_map", "TO THE MAP", 44}, call(u, "GoMap", &UiManager::GoMap));
  button(rt, end, "EndRetryButton", {kTop, {245, row}, {170, 160}},
         {"ui/button_orange", "ui/icon_retry"}, call(u, "RetryLevel", &UiManager::RetryLevel));
  buildWinConfetti(rt, end, ui._endCrown, {crown[0].at, crown[1].at, crown[2].at}).waves = 3;
}

void buildRateUs(Runtime& rt, GameObject& canvas, UiManager& ui) {
  const Ref<UiManager> u = ui.self();
  GameObject& rate = popup(rt, canvas, "RateUsPopup", {kCentre, {0, 40}, {820, 760}},
                           "ui/button_purple", "RATE US");
  ui._rateUsCanvas = rate.handle();

  label(rt, rate, "Ask", {kTop, {0, -190}, {720, 60}}, {"Enjoying the game?", 50, kInk, false});
  label(rt, rate, "Ask2", {kTop, {0, -255}, {720, 50}},
        {"Give us five stars!", 40, kInkSoft, false});
  for (int i = 0; i < 5; ++i)
    image(rt, rate, "Star" + std::to_string(i), {kTop, {-260.0f + 130.0f * i, -380}, {110, 110}},
          "ui/star");

  auto& rateButton = button(rt, rate, "RateButton", {kTop, {0, -580}, {460, 160}},
                            {"ui/button", {}, "RATE NOW", 58}, {"Rateus", {}});
  auto& rater = rateButton.gameObject().add<RateUs>();
  rateButton.addListener([r = rater.self(), u] {
    if (RateUs* rateUs = r.get()) rateUs->Rateus();
    if (UiManager* m = u.get()) m->CloseRateUs();
  });
  button(rt, rate, "CloseButton", {kTopRight, {-12, -12}, {150, 150}},
         {"ui/button_red", "ui/icon_close"}, call(u, "CloseRateUs", &UiManager::CloseRateUs));
}

// A small plate with a caption over a figure, for the lose popup's numbers.
struct Stat {
  Ref<engine::Label> caption, figure;
};
Stat stat(Runtime& rt, GameObject& parent, std::string name, float x, std::string_view caption) {
  GameObject& tile =
      image(rt, parent, name + "Tile", {kTop, {x, -400}, {250, 200}}, "ui/panel_dark").gameObject();
  auto& c =
      label(rt, tile, name + "Caption", {kCentre, {0, 52}, {230, 40}}, {caption, 28, kCaption});
  auto& f = label(rt, tile, std::move(name), {kCentre, {0, -22}, {230, 80}}, {"0", 58});
  return {c.self(), f.self()};
}

void buildLose(Runtime& rt, GameObject& canvas, UiManager& ui) {
  const Ref<UiManager> u = ui.self();
  GameObject& lose = popup(rt, canvas, "LosePopup", {kCentre, {0, 110}, {880, 800}},
                           "ui/button_red", "LEVEL FAILED");
  ui._loseCanvas = lose.handle();

  label(rt, lose, "LevelCaption", {kTop, {-90, -165}, {240, 70}},
        {"LEVEL", 50, kInkSoft, false, engine::TextAlign::Right});
  ui._levelTextLose = label(rt, lose, "LevelNumber", {kTop, {140, -165}, {200, 70}},
                            {"1", 50, kInk, false, engine::TextAlign::Left})
                          .self();

  // Why: the ball fell, or the returns ran out.
  ui._loseReason = label(rt, lose, "LoseReason", {kTop, {0, -222}, {760, 50}},
                         {"The ball fell", 42, {200, 40, 60, 255}, false})
                       .self();
  ui._loseScore = stat(rt, lose, "LoseScore", -265, "SCORE").figure;
  // The next star's score, named by the controller ("2 STARS AT").
  const Stat target = stat(rt, lose, "LoseTarget", 0, "1 STAR AT");
  ui._loseTarget = target.figure;
  ui._loseTargetCaption = target.caption;
  ui._loseBricks = stat(rt, lose, "LoseBricks", 265, "BRICKS LEFT").figure;
  // The star's score reads with its star, a badge on the tile's top edge
  // (clear of the caption, which names the star).
  image(rt, *ui._loseTarget->gameObject().parent(), "TargetStar", {kTop, {0, 10}, {64, 64}},
        "ui/star");

  ui._againButton = button(rt, lose, "AgainButton", {kTop, {0, -650}, {500, 160}},
                           {"ui/button_orange", "ui/icon_retry", "TRY AGAIN", 52},
                           call(u, "AgainLevel", &UiManager::AgainLevel))
                        .self();
  // The continue offer hangs below the card; it shows only when a video is ready.
  auto& reward = button(rt, lose, "RewardButton", {kBottom, {0, -130}, {560, 170}},
                        {"ui/button", "ui/icon_video", "NEW BALL\n+3 RETURNS", 44},
                        call(u, "ShowRewarded", &UiManager::ShowRewarded));
  ui._rewardButton = reward.self();
  reward.gameObject().setActive(false);
}

void buildReward(Runtime& rt, GameObject& canvas, UiManager& ui) {
  const Ref<UiManager> u = ui.self();
  GameObject& panel = box(rt, canvas, "RewardPanel", {kCentre, {}, engine::kUiReference});
  panel.add<engine::Panel>().backdrop = kBackdrop;
  ui._rewardCanvas = panel.handle();

  const Place face{kCentre, {0, 40}, {820, 640}};
  GameObject& good = card(rt, panel, "RewardEarned", face, "ui/button", "REWARD EARNED");
  label(rt, good, "Text", {kTop, {0, -250}, {700, 150}},
        {"New ball on the paddle\n+3 returns", 56, kInk, false});
  button(rt, good, "ContinueButton", {kTop, {0, -470}, {480, 160}},
         {"ui/button", "ui/icon_play", "CONTINUE", 54},
         call(u, "AgainLevel", &UiManager::AgainLevel));
  ui._rewardSuccsess = good.handle();

  GameObject& bad = card(rt, panel, "RewardMissed", face, "ui/button_grey", "NO REWARD");
  label(rt, bad, "Text", {kTop, {0, -215}, {700, 80}}, {"Video not finished", 52, kInk, false});
  // Another video for the continue, while one is ready; else a restart.
  auto& again = button(rt, bad, "WatchAgainButton", {kTop, {0, -370}, {580, 150}},
                       {"ui/button", "ui/icon_video", "WATCH AGAIN", 44},
                       call(u, "WatchAgain", &UiManager::WatchAgain));
  ui._watchAgainButton = again.self();
  again.gameObject().setActive(false);
  button(rt, bad, "RestartButton", {kTop, {0, -535}, {520, 150}},
         {"ui/button_orange", "ui/icon_retry", "RESTART", 52},
         call(u, "AgainLevel", &UiManager::AgainLevel));
  ui._rewardUnSuccsess = bad.handle();

  good.setActive(false);
  bad.setActive(false);
  panel.setActive(false);
}

// Paused: go on, start the level over, leave for the map, or set the sound,
// each through the handler its own button has elsewhere.
void buildPause(Runtime& rt, GameObject& canvas, UiManager& ui) {
  const Ref<UiManager> u = ui.self();
  GameObject& pause =
      popup(rt, canvas, "PausePopup", {kCentre, {0, 40}, {720, 840}}, "ui/button_blue", "PAUSED");
  ui._pauseCanvas = pause.handle();
  button(rt, pause, "ResumeButton", {kTop, {0, -270}, {460, 170}},
         {"ui/button", "ui/icon_play", "RESUME", 58},
         call(u, "ContinueGame", &UiManager::ContinueGame));
  button(rt, pause, "PauseAgainButton", {kTop, {-165, -460}, {300, 150}},
         {"ui/button_orange", "ui/icon_retry", "AGAIN", 42},
         call(u, "AgainLevel", &UiManager::AgainLevel));
  button(rt, pause, "PauseMapButton", {kTop, {165, -460}, {300, 150}},
         {"ui/button_blue", "ui/icon_map", "MAP", 42}, call(u, "GoMap", &UiManager::GoMap));

  // The switches show the same faces as the HUD's: the controller sets both.
  ui._pauseSoundButton =
      button(rt, pause, "PauseSoundButton", {kTop, {-110, -640}, {150, 150}}, {"ui/round_sound_on"},
             call(u, "SoundClick", &UiManager::SoundClick))
          .self();
  ui._pauseMusicButton =
      button(rt, pause, "PauseMusicButton", {kTop, {110, -640}, {150, 150}}, {"ui/round_music_on"},
             call(u, "MusicClick", &UiManager::MusicClick))
          .self();
  label(rt, pause, "SoundCaption", {kTop, {-110, -752}, {200, 50}}, {"SOUND", 36, kInkSoft, false});
  label(rt, pause, "MusicCaption", {kTop, {110, -752}, {200, 50}}, {"MUSIC", 36, kInkSoft, false});
}

} // namespace

void buildGameInterface(Runtime& rt, UiManager& ui) {
  GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>();
  buildHud(rt, canvas, ui);
  // Popups later in the list draw over earlier ones.
  buildPause(rt, canvas, ui);
  buildLose(rt, canvas, ui);
  buildReward(rt, canvas, ui);
  buildWin(rt, canvas, ui);
  buildEnd(rt, canvas, ui);
  buildRateUs(rt, canvas, ui);
}

} // namespace app
