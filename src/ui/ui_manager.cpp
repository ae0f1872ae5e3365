#include "ui/ui_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "levels/keys.h"
#include "levels/levels_manager.h"
#include "play/game_manager.h"
#include "services/ads_manager.h"
#include "ui/sound_manager.h"

engine::Ref<UiManager> UiManager::Instance;

namespace {

using engine::GameObject;

constexpr std::array kRateUsLevels{6, 26, 51, 84, 137};
constexpr float kScoreStep = 0.04f; // the win count climbs by 4 % of the score
constexpr float kLimitRest = UiManager::kLimitRestScale, kLimitPulse = 0.65f;
// The win popup's stars, first to third, each with its own chime.
constexpr std::array kStarSounds{&SoundManager::PlayStar1, &SoundManager::PlayStar2,
                                 &SoundManager::PlayStar3};
constexpr int kLowLimit = 5; // the returns counter pulses at this or less
constexpr int kLiveReturns = 5;
constexpr int kContinueReturns = 3;
constexpr float kAgainButtonDelay = 2.0f;

bool shown(const engine::ObjRef& panel) { return panel && panel->activeSelf(); }

void hide(const engine::ObjRef& panel) {
  if (panel) panel->setActive(false);
}

void show(const engine::ObjRef& o) {
  if (o && !o->activeSelf()) o->setActive(true);
}

// A popup: shown, then its pop-in played.
void showPopup(const engine::ObjRef& panel) {
  if (!panel) return;
  panel->setActive(true);
  if (auto* animator = panel->get<engine::Animator>()) animator->setBool(engine::kPlayCanvas, true);
}

// A number in decimal, in a buffer of its own: no allocation.
struct Decimal {
  explicit Decimal(int value)
      : size(static_cast<std::size_t>(
            std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr - buf.data())) {}
  std::string_view text() const { return {buf.data(), size}; }
  std::array<char, 16> buf{};
  std::size_t size;
};

bool reads(const engine::Ref<engine::Label>& label, int value) {
  return label && label->text == Decimal(value).text();
}

// Writes a number without allocating once the label has room for it.
void setNumber(const engine::Ref<engine::Label>& label, int value) {
  if (label && !reads(label, value)) label->text.assign(Decimal(value).text());
}

void setInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->interactable = on;
}

void setFace(const engine::Ref<engine::Button>& button, engine::SpriteId sprite) {
  if (!button) return;
  if (auto* image = button->gameObject().get<engine::Image>()) image->sprite = sprite;
}

void click() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound();
}

int levelState(const engine::Store& store, int level) { return keys::Level(level).get(store); }

// Lifts an object's pictures (its own and its children's) over the interface.
void drawOverInterface(GameObject& o) {
  if (engine::SpriteRenderer* s = o.sprite(); s && s->order < engine::kOverInterfaceOrder)
    s->order += engine::kOverInterfaceOrder;
  for (GameObject* c : o.children()) drawOverInterface(*c);
}

} // namespace

// --- Set-up ------------------------------------------------------------------

void UiManager::awake() {
  if (!Instance) Instance = self();
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

void UiManager::start() {
  startSequence(Init());
  const engine::Store& store = rt().store();
  showSoundFace(keys::SoundOn.get(store) == 0);
  showMusicFace(keys::MusicOn.get(store) == 0);
  if (keys::RateUs.get(store) == 1) _showedRateUs = true;
}

engine::Sequence UiManager::Init() {
  // The level is loaded by the play controller at its own start.
  while (!LevelsManager::Instance || !LevelsManager::Instance->isReady)
    co_await engine::NextFrame{};
  const LevelsManager& levels = *LevelsManager::Instance;
  setNumber(_level, levels.LevelNumber);
  if (_level && _level->text == "0") setNumber(_level, keys::CurrentLevel.get(rt().store()));
  setNumber(_limit, levels.LimitLevel);
  _targetstar1 = levels.TargetStar1;
  _targetstar2 = levels.TargetStar2;
  _targetstar3 = levels.TargetStar3;
  setNumber(_target, _targetstar1);
  if (_sliderBar) _sliderBar->maxValue = static_cast<float>(_targetstar3);
  // A reward granted before this level cannot be spent here.
  if (AdsManager* ads = AdsManager::Instance.get()) ads->Result = false;
}

// --- Per-frame refresh ---------------------------------------------------------

void UiManager::update(float) {
  const GameManager* game = GameManager::Instance.get();
  if (!game) return;
  if (rt().input().backDown()) onBack();
  if (game->CurrentGameState == GameState::Lose) GameOver();
  if (game->CurrentGameState == GameState::Won) GameWin();
  if (shown(_rewardCanvas)) offerAnotherVideo();

  if (const LevelsManager* levels = LevelsManager::Instance.get()) {
    const int left = levels->LimitLevel;
    if (left >= 0) {
      if (left <= kLowLimit && !reads(_limit, left)) {
        rt().log().line("LevelsManager.Instance.LimitLevel ", left);
        AnimationToLimit();
      }
      setNumber(_limit, left);
    }
  }

  // The balls still in play (none once the last has fallen).
  setNumber(_balls, game->CurrentGameState == GameState::Lose ? 0 : std::max(game->CountBalls, 0));

  const int score = game->Score;
  setNumber(_score, score);
  if (_sliderBar) _sliderBar->value = static_cast<float>(score);
  CheckTargetStars(score);
}

void UiManager::CheckTargetStars(std::int32_t scoreGame) {
  // Strictly above a threshold: a score equal to it has not earned the star.
  if (_targetstar1 >= scoreGame) return;
  show(_star1);
  setNumber(_target, _targetstar2);
  if (_targetstar2 >= scoreGame) return;
  show(_star2);
  setNumber(_target, _targetstar3);
  if (_targetstar3 < scoreGame) show(_star3);
}

void UiManager::AnimationToLimit() {
  if (!_limit) return;
  GameObject& counter = _limit->gameObject();
  rt().tweens()
      .scale(counter, engine::Vec3{kLimitPulse, kLimitPulse, kLimitPulse}, 0.4f)
      .ease(engine::Ease::OutQuad)
      .onComplete([ui = self(), counter = counter.handle()] {
        if (ui && counter)
          ui->rt()
              .tweens()
              .scale(*counter, engine::Vec3{kLimitRest, kLimitRest, kLimitRest}, 0.25f)
              .ease(engine::Ease::InQuad);
      });
}

// --- Win -----------------------------------------------------------------------

void UiManager::GameWin() {
  const LevelsManager* levels = LevelsManager::Instance.get();
  const int level = levels ? levels->LevelNumber : 0;
  const bool milestone =
      std::find(kRateUsLevels.begin(), kRateUsLevels.end(), level) != kRateUsLevels.end();
  if (milestone && !_showedRateUs) {
    // The win popup waits for as long as the prompt is open.
    if (!shown(_rateUsCanvas)) showPopup(_rateUsCanvas);
    return;
  }
  ShowWinPopup();
}

void UiManager::CloseRateUs() {
  _showedRateUs = true;
  hide(_rateUsCanvas);
}

void UiManager::ShowWinPopup() {
  if (shown(_winCanvas)) return;
  showPopup(_winCanvas);
  startSequence(ScoreRun(0.02f));
}

engine::Sequence UiManager::ScoreRun(float time) {
  if (_winScore) _winScore->text = "0";
  co_await engine::Wait{0.5f};
  const bool pastLevel20 = levelState(rt().store(), 20) >= 2;
  startSequence(ShowAdDelay(0, pastLevel20 ? -1 : 1));
  co_await engine::Wait{0.3f};

  const GameManager* game = GameManager::Instance.get();
  const int score = game ? game->Score : 0;
  // Below 25 points 4 % rounds down to nothing: count one point at a time.
  const int step = std::max(1, static_cast<int>(std::floor(score * kScoreStep)));
  const std::array<int, 3> thresholds{_targetstar1, _targetstar2, _targetstar3};
  const std::array<engine::ObjRef, 3> images{_winStar1, _winStar2, _winStar3};
  std::array<bool, 3> lit{};
  auto light = [&](int shownScore) {
    for (std::size_t k = 0; k < lit.size(); ++k) {
      if (lit[k] || shownScore < thresholds[k]) continue;
      lit[k] = true;
      show(images[k]);
      if (SoundManager* sound = SoundManager::Instance.get()) (sound->*kStarSounds[k])();
    }
  };
  for (int i = 0; i <= score; i += step) {
    co_await engine::Wait{time};
    setNumber(_winScore, i);
    light(i);
  }
  setNumber(_winScore, score);
  // A threshold between the last step and the score is earned all the same.
  light(score);
}

engine::Sequence UiManager::ShowAdDelay(float delay, int random) {
  co_await engine::Wait{delay};
  if (rt().random().range(0, 10) > random)
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

void UiManager::NextLevel() {
  // The win has already moved the stored current level on, except on the
  // last level: there is none after it, and the game says so.
  click();
  const GameManager* game = GameManager::Instance.get();
  const LevelsManager* levels = LevelsManager::Instance.get();
  if (_endCanvas && game && levels && game->levelWon() && levels->LevelNumber >= game->maxLevel) {
    ShowEnd();
    return;
  }
  rt().loadScene("Game");
}

void UiManager::ShowEnd() {
  if (shown(_endCanvas)) return;
  const GameManager* game = GameManager::Instance.get();
  const int last = game ? game->maxLevel : 0;
  const engine::Store& store = rt().store();
  int stars = 0;
  // A won level's state is its stars plus one (Level(n) reads 2 to 4).
  for (int n = 1; n <= last; ++n) stars += std::clamp(levelState(store, n) - 1, 0, 3);
  for (const engine::ObjRef& star : _endCrown)
    if (star) star->setActive(false);
  if (_endStars) _endStars->text = "0/" + std::to_string(3 * last);
  showPopup(_endCanvas);
  startSequence(EndRun(stars, 3 * last));
}

engine::Sequence UiManager::EndRun(int stars, int total) {
  co_await engine::Wait{0.4f}; // the panel pops in first
  SoundManager* sound = SoundManager::Instance.get();
  void (SoundManager::*chimes[3])() = {&SoundManager::PlayStar1, &SoundManager::PlayStar2,
                                       &SoundManager::PlayStar3};
  for (std::size_t i = 0; i < _endCrown.size(); ++i) {
    if (engine::GameObject* star = _endCrown[i].get()) star->setActive(true);
    if ((sound = SoundManager::Instance.get())) (sound->*chimes[i])();
    co_await engine::Wait{0.25f};
  }
  // The count runs for its set time whatever the total, ending on it exactly.
  const std::string of = "/" + std::to_string(total);
  for (float t = 0; t < kEndCountSeconds;) {
    co_await engine::NextFrame{};
    t += rt().deltaTime();
    const float share = std::min(t / kEndCountSeconds, 1.0f);
    if (_endStars)
      _endStars->text = std::to_string(static_cast<int>(static_cast<float>(stars) * share)) + of;
  }
  if (_endStars) _endStars->text = std::to_string(stars) + of;
  if ((sound = SoundManager::Instance.get())) sound->PlayFanfare();
}

void UiManager::GoMap() {
  click();
  // From the ending, the map opens at its top: the whole road climbed.
  if (shown(_endCanvas) && mapTop > 0) keys::Camera.set(rt().store(), mapTop);
  rt().loadScene("Map");
}

// --- Lose, continue and retry ----------------------------------------------------

void UiManager::GameOver() {
  const GameManager* play = GameManager::Instance.get();
  if (!play || shown(_rewardCanvas) || shown(_loseCanvas)) return;
  showPopup(_loseCanvas);

  const GameManager& game = *play;
  if (_levelTextLose && _level) _levelTextLose->text = _level->text;
  setNumber(_loseScore, game.Score);
  showNextStar(game.Score);
  // Returns run out during play (the count below 0), else the last ball fell.
  if (_loseReason) {
    const LevelsManager* levels = LevelsManager::Instance.get();
    _loseReason->text = levels && levels->LimitLevel < 0 ? "No returns left" : "The ball fell";
  }
  if (_loseBricks)
    _loseBricks->text = std::to_string(game.bricksNumber) + "/" + std::to_string(game.startBricks);

  const engine::Store& store = rt().store();
  const float played = game.TimeGameplay;
  if (levelState(store, 20) >= 2 && played >= 8)
    startSequence(ShowAdDelay(0.5f, 2));
  else if (levelState(store, 6) >= 2 && played >= 6)
    startSequence(ShowAdDelay(0.5f, 3));
  else if (played >= 5)
    startSequence(ShowAdDelay(0.5f, 5));

  AdsManager* ads = AdsManager::Instance.get();
  if (ads && !_watchRewarded && _rewardButton)
    _rewardButton->gameObject().setActive(ads->IsAdReady());
}

void UiManager::showNextStar(std::int32_t score) {
  // The score for the first star still missed, as the HUD counts them
  // (strictly above a threshold), named as that star's: the player reads
  // what the next star would have taken, never a target below the score.
  constexpr std::array<std::string_view, 3> kFor{"1 STAR AT", "2 STARS AT", "3 STARS AT"};
  const std::array<std::int32_t, 3> targets{_targetstar1, _targetstar2, _targetstar3};
  std::size_t next = 0;
  while (next < targets.size() && targets[next] < score) ++next;
  if (next < targets.size()) {
    setNumber(_loseTarget, targets[next]);
    if (_loseTargetCaption) _loseTargetCaption->text = kFor[next];
    return;
  }
  if (_loseTarget) _loseTarget->text = "3/3";
  if (_loseTargetCaption) _loseTargetCaption->text = "ALL STARS";
}

void UiManager::ShowRewarded() {
  setInteractable(_rewardButton, false);
  setInteractable(_againButton, false);
  invoke(&UiManager::ChangeAgainButton, kAgainButtonDelay);
  // The button is only offered while the wrapper exists; without one the
  // answer is a video that did not pay out, so the level can be restarted.
  AdsManager::RequestRewardedVideo(rt(), [ui = self()](bool result) {
    if (ui) ui->RewardCallback(result);
  });
}

void UiManager::ChangeAgainButton() { setInteractable(_againButton, true); }

void UiManager::RewardCallback(bool result) {
  const LevelsManager* levels = LevelsManager::Instance.get();
  if (engine::Analytics* analytics = rt().services().engineAnalytics.get())
    analytics->send("reward_continue", {{"Level", levels ? levels->LevelNumber : 0}});
  setInteractable(_againButton, true);

  const GameManager* game = GameManager::Instance.get();
  if (shown(_rewardCanvas) || !game || game->CurrentGameState != GameState::Lose) return;
  hide(_loseCanvas);
  if (_rewardCanvas) _rewardCanvas->setActive(true);
  if (_rewardSuccsess) _rewardSuccsess->setActive(result);
  if (_rewardUnSuccsess) _rewardUnSuccsess->setActive(!result);
  offerAnotherVideo();
}

void UiManager::offerAnotherVideo() {
  // On the failure face, as soon as a video is ready (the next one often
  // loads only after the closed one is gone).
  if (!_watchAgainButton) return;
  AdsManager* ads = AdsManager::Instance.get();
  const bool offer = shown(_rewardCanvas) && shown(_rewardUnSuccsess) && ads && ads->IsAdReady();
  if (_watchAgainButton->gameObject().activeSelf() != offer)
    _watchAgainButton->gameObject().setActive(offer);
}

void UiManager::WatchAgain() {
  const GameManager* game = GameManager::Instance.get();
  if (!shown(_rewardCanvas) || !game || game->CurrentGameState != GameState::Lose) return;
  click();
  hide(_rewardCanvas);
  // The lose popup is up again as it was (not filled anew, no second
  // interstitial chance) while the video plays over it; its report then
  // swaps it for the result panel as the first one did.
  if (_loseCanvas) _loseCanvas->setActive(true);
  ShowRewarded();
}

void UiManager::AgainLevel() {
  hide(_rewardCanvas);
  AdsManager* ads = AdsManager::Instance.get();
  GameManager* game = GameManager::Instance.get();
  LevelsManager* levels = LevelsManager::Instance.get();
  // A reward still waiting after a win buys nothing: the level starts again.
  if (ads && ads->Result && !_watchRewarded && game && levels && !game->levelWon()) {
    game->RestBallPaddle();
    levels->LimitLevel = std::max(levels->LimitLevel, 0) + kContinueReturns;
    ads->Result = false;
    _watchRewarded = true;
    hide(_loseCanvas);
    return;
  }
  click();
  rt().loadScene("Game");
}

void UiManager::RetryLevel() {
  engine::Store& store = rt().store();
  // After a win the stored level has already moved on: step back to it.
  // The last level's win leaves it on that level, which is the one to replay.
  const int stored = keys::CurrentLevel.get(store);
  const LevelsManager* levels = LevelsManager::Instance.get();
  const bool movedOn = !levels || stored != levels->LevelNumber;
  if (movedOn && stored - 1 >= 1) keys::CurrentLevel.set(store, stored - 1);
  AgainLevel();
}

// --- Bonus flights -------------------------------------------------------------------

void UiManager::CollectBonus(GameObject& bonus) {
  const bool live = bonus.compareTag("Live");
  if (!live && !bonus.compareTag("Star") && !bonus.compareTag("SuperStar")) return;
  const engine::Ref<engine::Label>& target = live ? _limit : _score;
  const engine::Ref<engine::ParticleBurst> burst = live ? movesParticles : scoreParticles;
  const engine::Vec3 s = bonus.localScale();
  engine::Vec3 to = bonus.position();
  if (target)
    if (auto at = engine::worldCenterOf(target->gameObject(), rt().camera(), rt().screen()))
      to = *at;

  drawOverInterface(bonus); // it lands on a counter of the heads-up display

  engine::Tweens& tweens = rt().tweens();
  tweens.position(bonus, to, 0.8f).onComplete([ui = self(), pickup = bonus.handle(), live, burst] {
    if (live) {
      if (LevelsManager* levels = LevelsManager::Instance.get()) levels->LimitLevel += kLiveReturns;
      if (ui) ui->AnimationToLimit();
    }
    if (pickup) pickup->destroy();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->BonusSound();
    if (burst) burst->play();
  });
  tweens.scale(bonus, s * 1.5f, 0.4f).onComplete([ui = self(), pickup = bonus.handle(), s] {
    if (ui && pickup) ui->rt().tweens().scale(*pickup, s * 0.5f, 0.35f);
  });
}

// --- Pause and switches ------------------------------------------------------------

void UiManager::ShowPause() {
  GameManager* game = GameManager::Instance.get();
  if (shown(_rewardCanvas) || shown(_loseCanvas) || shown(_winCanvas)) return;
  if (!game || game->CurrentGameState != GameState::Playing) return;
  // Only reachable if something else set Playing with the panel open: the
  // button then closes it, as a toggle.
  if (shown(_pauseCanvas)) {
    hide(_pauseCanvas);
    game->CurrentGameState = GameState::Playing;
    click();
    return;
  }
  click();
  showPopup(_pauseCanvas);
  game->CurrentGameState = GameState::Pause;
}

void UiManager::ContinueGame() {
  click();
  hide(_pauseCanvas);
  if (GameManager* game = GameManager::Instance.get()) game->CurrentGameState = GameState::Playing;
}

void UiManager::onApplicationPause(bool paused) {
  if (paused && !shown(_pauseCanvas)) ShowPause();
}

void UiManager::onBack() {
  if (shown(_pauseCanvas))
    ContinueGame();
  else
    ShowPause();
}

void UiManager::SoundClick() {
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  showSoundFace(sound->SoundOnOff());
}

void UiManager::MusicClick() {
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  showMusicFace(sound->MusicOnOff());
}

void UiManager::showSoundFace(bool on) {
  setFace(_soundButton, on ? _soundOn : _soundOff);
  setFace(_pauseSoundButton, on ? _soundOn : _soundOff);
}

void UiManager::showMusicFace(bool on) {
  setFace(_musicButton, on ? _musicOn : _musicOff);
  setFace(_pauseMusicButton, on ? _musicOn : _musicOff);
}

bool UiManager::popupShown() const {
  return shown(_winCanvas) || shown(_loseCanvas) || shown(_pauseCanvas) || shown(_rewardCanvas) ||
         shown(_rateUsCanvas) || shown(_endCanvas);
}

bool UiManager::blocksTouch(engine::Vec2 screenPoint) const {
  // The interface hangs below one canvas; any of its widgets leads there.
  for (const GameObject* o = _score ? &_score->gameObject() : nullptr; o; o = o->parent())
    if (const auto* canvas = o->get<engine::Canvas>()) return canvas->blocksAt(screenPoint);
  return false;
}
