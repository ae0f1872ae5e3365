/*
 * Runs the level map screen. start() brings the stored progress into range, lays out one button
 * per level and marks the highest level reached; after that the button handlers and the back key
 * drive the popup and panels. Progress, gold and switches live in the store, which is the channel
 * to the other scenes, while buttons_ holds the laid-out buttons in order. maxLevel is used up by
 * the layout, so whatever needs the level count has to read it before buildButtons().
 */
#include "levels/map_manager.h"

#include <algorithm>
#include <string>

#include "engine/easing.h"
#include "levels/keys.h"
#include "levels/level_range.h"
#include "levels/store_page.h"
#include "services/ads_manager.h"
#include "ui/sound_manager.h"

engine::Ref<Map_Manager> Map_Manager::Instance;

namespace {

void click() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound();
}

// A missing object counts as hidden. Only the object's own flag is read, not whether its parents
// are active.
bool shown(const engine::ObjRef& o) { return o && o->activeSelf(); }

void show(const engine::ObjRef& o, bool on) {
  if (engine::GameObject* g = o.get()) g->setActive(on);
}

void setFace(const engine::Ref<engine::Button>& button, engine::SpriteId sprite) {
  if (engine::Button* b = button.get())
    if (auto* image = b->gameObject().get<engine::Image>()) image->sprite = sprite;
}

} // namespace

void Map_Manager::start() {
  // A second live manager leaves the first one in charge and sets up nothing.
  if (Instance && Instance.get() != this) return;
  Instance = self();
  engine::Store& store = rt().store();

  show(_rateUsButton, keys::Level(kRateButtonLevel).get(store) >= 1);
  if (AdsManager* ads = AdsManager::Instance.get()) ads->HideBanner();

  // The level to play next as a level there is: a stored value out of
  // range never becomes the highest level reached.
  const int c = levels::currentLevel(store, maxLevel, rt().log());
  int last = keys::LastLevel.get(store);
  // LastLevel only rises: picking level 3 after reaching 12 stores CurrentLevel 3 and leaves 12
  // here.
  if (c > last) {
    keys::LastLevel.set(store, c);
    last = c;
  }
  // The map plays the song of the band the player has climbed to.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->MusicFor(std::max(last, 1));

  const int count = static_cast<int>(LevelsButtons.size());
  // A map without hand-made buttons has nothing to repeat.
  DuplicateTimes = count > 0 ? maxLevel / count + 1 : 0;
  rt().log().line("Max Level = ", maxLevel, "  DuplicateMap = ", DuplicateTimes);
  if (count == 0) rt().log().line("Map: the scene has no level buttons to lay out");

  // Seeds a fresh store so that level 1 is open (1 means unlocked without stars) and has its
  // returns before the buttons are numbered.
  if (keys::Level(1).get(store) == 0) keys::Level(1).set(store, 1);
  if (keys::TargetLevel(1).get(store) == 0) keys::TargetLevel(1).set(store, kFirstTargetLevel);

  buildButtons();
  rt().log().line(static_cast<int>(buttons_.size()), "  ", c);
  markCurrent(last);

  // A stored value other than 0 means switched off here, so a store holding 0 shows the on face.
  setFace(_soundButton, keys::SoundOn.get(store) != 0 ? _soundOff : _soundOn);
  setFace(_musicButton, keys::MusicOn.get(store) != 0 ? _musicOff : _musicOn);
}

void Map_Manager::buildButtons() {
  const int count = static_cast<int>(LevelsButtons.size());
  buttons_.clear();
  buttons_.reserve(static_cast<std::size_t>(std::max(count, maxLevel)));
  // Every hand-made button is numbered and shown, even past the last level.
  for (int i = 0; i < count; ++i) {
    if (Level* level = LevelsButtons[i].get()) {
      level->SetLevel(i + 1);
      buttons_.push_back(LevelsButtons[i]);
    }
    // An empty slot uses up a level too, although it adds no button.
    --maxLevel;
  }
  // The block alone covers the levels, or there is no block to copy.
  if (DuplicateTimes <= 1) return;
  engine::GameObject* parent = allLevels.get();
  int next = count + 1;
  for (int d = 1; d < DuplicateTimes && maxLevel >= 1; ++d) {
    int made = 0;
    for (int i = 0; i < count && maxLevel > 0; ++i) {
      const Level* original = LevelsButtons[i].get();
      if (!original) continue;
      const engine::GameObject& source = original->gameObject();
      engine::Vec3 at = source.position();
      // Copy d sits d block distances above the original, so the map grows upwards.
      at.y += DistanceBetweenBtn * static_cast<float>(d);
      engine::GameObject& copy = rt().spawn(source, at, 0);
      Level* level = copy.get<Level>();
      level->SetLevel(next + i);
      if (parent) copy.setParent(parent, true);
      // Set after the parenting, so the copy ends with the original's local scale whatever the new
      // parent did to it.
      copy.setLocalScale(source.localScale());
      buttons_.push_back(copy.ref(level));
      --maxLevel;
      ++made;
    }
    next += made;
  }
}

void Map_Manager::markCurrent(int last) {
  // A highest level of 0 marks the first button.
  const std::size_t k = last > 0 ? static_cast<std::size_t>(last - 1) : 0;
  if (k >= buttons_.size()) {
    rt().log().line("Map: level ", last, " has no button (", static_cast<int>(buttons_.size()),
                    " on the map); no level is marked as current");
    return;
  }
  Level* level = buttons_[k].get();
  if (!level) return;
  if (engine::Image* face = level->background.get()) face->sprite = levelCurrent;
  engine::GameObject& o = level->gameObject();
  // The resting scale has to be read before the button is shrunk to zero, as the tween grows back
  // to it.
  const engine::Vec3 rest = o.localScale();
  o.setLocalScale({0, 0, rest.z});
  rt().tweens().scale(o, rest, kMarkerSeconds).ease(engine::Ease::OutBounce);
}

Level* Map_Manager::buttonOf(int n) const {
  if (n < 1 || n > static_cast<int>(buttons_.size())) return nullptr;
  Level* level = buttons_[static_cast<std::size_t>(n - 1)].get();
  // An empty slot in the hand-made block shifts the positions after it, so the number is compared
  // and a mismatch gives null instead of a wrong button.
  return level && level->LevelNumber == n ? level : nullptr;
}

void Map_Manager::update(float) {
  // The back key closes what is open over the map first, then leaves it.
  if (!rt().input().backDown()) return;
  if (shown(_dailyBonusPanel)) {
    click();
    show(_dailyBonusPanel, false);
  } else if (shown(playPanel)) {
    ClosePlay();
  } else if (shown(settings)) {
    ShowCloseSettings();
  } else {
    GoToStart();
  }
}

void Map_Manager::lateUpdate(float) {
  // The gold as stored; the label changes only when the amount does.
  const int gold = keys::Gold.get(rt().store());
  // goldShown_ forces the first write even if the stored amount equals the start value of
  // shownGold_.
  if (engine::Label* label = Gold.get(); label && (!goldShown_ || gold != shownGold_)) {
    label->text = std::to_string(gold);
    shownGold_ = gold;
    goldShown_ = true;
  }
  if (shown(playPanel)) showReturns();
}

void Map_Manager::showReturns() {
  // The level's returns, with the five of the returns booster once bought:
  // what the level will start with.
  const engine::Store& store = rt().store();
  int returns = keys::TargetLevel(currentLevel).get(store);
  // A level with 30 returns shows 35 while the booster's stored value is 1.
  if (keys::Limit.get(store) == 1) returns += kBoosterReturns;
  engine::Label* label = targetScore.get();
  if (!label || returns == shownReturns_) return;
  label->text = std::to_string(returns);
  shownReturns_ = returns;
}

void Map_Manager::OnClickLevels(engine::GameObject& button) {
  click();
  const Level* level = button.get<Level>();
  if (!level) return;
  currentLevel = level->LevelNumber;
  if (engine::GameObject* panel = playPanel.get()) {
    panel->setActive(true);
    if (auto* animator = panel->get<engine::Animator>())
      animator->setBool(engine::kPlayCanvas, true);
  }
  engine::Store& store = rt().store();
  if (engine::Label* l = levelText.get()) l->text = std::to_string(currentLevel);
  // Forgets the last figure so that the newly opened popup writes its own.
  shownReturns_ = -1;
  showReturns();
  // The stored value is the star count plus one: 1 is unlocked without stars, 4 has all three.
  switch (keys::Level(currentLevel).get(store)) {
  case 1: show(star1, false), show(star2, false), show(star3, false); break;
  case 2: show(star1, true), show(star2, false), show(star3, false); break;
  case 3: show(star1, true), show(star2, true), show(star3, false); break;
  case 4: show(star1, true), show(star2, true), show(star3, true); break;
  default: break;
  }
  keys::CurrentLevel.set(store, currentLevel);
}

void Map_Manager::PlayGame() {
  engine::Store& store = rt().store();
  // MapCamera::awake() reads this height back, so the map reopens where the player left it. It is
  // stored before the scene changes.
  keys::Camera.set(store, rt().camera().position.y);
  click();
  keys::CurrentLevel.set(store, currentLevel);
  rt().loadScene("Game");
}

void Map_Manager::ClosePlay() {
  show(playPanel, false);
  click();
}

void Map_Manager::ShowCloseSettings() {
  click();
  show(settings, !shown(settings));
}

void Map_Manager::SoundClick() {
  // The click comes before the switch flips, so it plays under the old setting.
  click();
  if (SoundManager* sound = SoundManager::Instance.get())
    setFace(_soundButton, sound->SoundOnOff() ? _soundOn : _soundOff);
}

void Map_Manager::MusicClick() {
  click();
  if (SoundManager* sound = SoundManager::Instance.get())
    setFace(_musicButton, sound->MusicOnOff() ? _musicOn : _musicOff);
}

void Map_Manager::GoToStart() {
  rt().loadScene("Start");
  click();
}

void Map_Manager::RateUs() {
  click();
  // Where no store page opens (this desktop) nothing is shown: a thank-you
  // for a rating that never happened would be a lie.
  openStorePage(rt());
  // The event is sent whether or not a store page opened.
  if (engine::Analytics* analytics = rt().services().engineAnalytics.get())
    analytics->send("rate_us_map",
                    {{"Level", "Level_" + std::to_string(keys::LastLevel.get(rt().store()))}});
}
