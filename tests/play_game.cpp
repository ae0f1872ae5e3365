/*
 * Runs the real game scene for tests without a window: the constructor fills the runtime with
 * level texts, a store and a log sink, load() builds the scene, and the other methods then feed
 * input, advance frames or set game state directly. The resources, store and input pointers are
 * borrowed from the runtime, which owns the objects behind them. The touch methods and hit() run
 * no frame, so a test calls frames() or run() afterwards to let the scripts respond. The
 * controllers are looked up again at each call, because load() can replace the scene they belong
 * to.
 */
#include "play_game.h"

#include <algorithm>
#include <stdexcept>

#include "engine/widgets.h"
#include "levels/keys.h"
#include "services/ads_manager.h"

namespace play_test {

// Pads each code to two digits, so {0, 10} starts "00 10" and eight more " 00" cells follow. More
// than ten codes are all written; nothing is cut.
std::string gridRow(std::initializer_list<int> codes) {
  std::string line;
  int c = 0;
  for (int code : codes) {
    if (c) line += ' ';
    std::string cell = std::to_string(code);
    if (cell.size() < 2) cell = "0" + cell;
    line += cell;
    ++c;
  }
  // With no codes at all, c is still 0 here, so the first cell must go in without a leading space.
  for (; c < 10; ++c) line += c ? " 00" : "00";
  return line;
}

// The order is fixed: a line "1", the limit, the three star values, then the rows. Every line, the
// last row included, ends in a newline.
std::string levelText(int limit, int star1, int star2, int star3,
                      const std::vector<std::string>& rows) {
  std::string text = "1\n" + std::to_string(limit) + "\n" + std::to_string(star1) + "\n" +
                     std::to_string(star2) + "\n" + std::to_string(star3) + "\n";
  for (const auto& r : rows) text += r + "\n";
  return text;
}

std::string quietLevel(int limit) {
  return levelText(limit, 100, 200, 300, {gridRow({0, 0, 0, 0, 0, 0, 0, 0, 0, 10})});
}

PlayGame::PlayGame(std::map<int, std::string> levelTexts, int currentLevel,
                   app::GameSceneSettings settings)
    : settings_(settings) {
  auto res = std::make_unique<engine::MemoryResources>();
  resources = res.get();
  // As many levels as the game ships, or up to the highest one given.
  const int last = std::max(kLevels, levelTexts.empty() ? 0 : levelTexts.rbegin()->first);
  // try_emplace leaves a text the test supplied as it is and fills only the gaps.
  for (int n = 1; n <= last; ++n) levelTexts.try_emplace(n, quietLevel());
  for (auto& [n, text] : levelTexts) resources->put("Levels/" + std::to_string(n), text);
  rt.setResources(std::move(res));
  auto st = std::make_unique<engine::MemoryStore>();
  store = st.get();
  if (currentLevel != 0) keys::CurrentLevel.set(*store, currentLevel);
  rt.setStore(std::move(st));
  input = dynamic_cast<engine::ScriptedInput*>(rt.inputSource());
  // The view is copied into a string, so the kept line does not depend on the logger's buffer.
  // This lambda and the scene builder below capture this, so the object must stay at its address.
  rt.log().setSink([this](std::string_view line) { log.emplace_back(line); });
  rt.addScene("Game", [this](engine::Runtime& r) { app::buildGameScene(r, settings_); });
}

void PlayGame::load() { rt.loadSceneNow("Game"); }

void PlayGame::frames(int n) {
  for (int i = 0; i < n; ++i) rt.frame(kFrame);
}

void PlayGame::untilStart() {
  // The cap is 600 frames, ten seconds of game time, so a scene that never reaches Start fails the
  // test instead of hanging it. If the state is already Start, no frame runs.
  for (int i = 0; i < 600 && gm().CurrentGameState != GameState::Start; ++i) rt.frame(kFrame);
  if (gm().CurrentGameState != GameState::Start) throw std::runtime_error("the ball never grew in");
}

void PlayGame::launch() {
  input->now().keySpace();
  rt.frame(kFrame);
}

void PlayGame::play() {
  untilStart();
  launch();
}

// Uses the camera and screen as they are at the call, so the scene has to be loaded and the screen
// size set first.
float PlayGame::screenX(float worldX) {
  return rt.camera().worldToScreen({worldX, 0, 0}, rt.screen()).x;
}

void PlayGame::touchDown(float worldX) { input->now().down(0, {screenX(worldX), 100}); }
void PlayGame::touchMove(float worldX) { input->now().move(0, {screenX(worldX), 100}); }
void PlayGame::touchUp(float worldX) { input->now().up(0, {screenX(worldX), 100}); }

GameManager& PlayGame::gm() const {
  if (!GameManager::Instance) throw std::runtime_error("no GameManager");
  return *GameManager::Instance;
}

LevelsManager& PlayGame::levels() const {
  if (!LevelsManager::Instance) throw std::runtime_error("no LevelsManager");
  return *LevelsManager::Instance;
}

engine::GameObject& PlayGame::paddle() const { return *gm().paddle; }
PaddleScript& PlayGame::paddleScript() const { return *paddle().get<PaddleScript>(); }

// The tracked ball can be null, for instance after hit(), which clears it; this throws then
// instead of dereferencing null.
engine::GameObject& PlayGame::ball() const {
  if (!gm().ball) throw std::runtime_error("no tracked ball");
  return *gm().ball;
}

BallScript& PlayGame::ballScript() const { return *ball().get<BallScript>(); }

std::vector<engine::GameObject*> PlayGame::tagged(std::string_view tag) const {
  return rt.findWithTag(tag);
}

// A brick already asked to go can still be found by its tag, so it is skipped here.
engine::GameObject* PlayGame::brickOfKind(TypeBrick kind) const {
  for (engine::GameObject* b : rt.findWithTag("Brick"))
    if (b->get<Block_Script>()->CurrentType == kind && !b->removalRequested()) return b;
  return nullptr;
}

void PlayGame::noDrops() {
  GameManager& game = gm();
  game.BStar = game.BSuperStar = game.BFireball = game.BScale = game.BLive = nullptr;
}

// Calls the manager's collision handler directly, with no physics step. The tracked ball stays
// cleared afterwards, so a test that needs ball() must take its reference before the hit.
void PlayGame::hit(engine::GameObject& brick) {
  gm().ball = nullptr;
  gm().BallCollider(brick);
}

// The ball is detached first, so that a parent no longer carries it, and is placed before it gets
// its velocity.
void PlayGame::fly(engine::GameObject& b, engine::Vec2 at, engine::Vec2 velocity) {
  if (b.parent()) b.setParent(nullptr, true);
  b.body()->setType(engine::BodyType::Dynamic);
  b.setPosition(at);
  b.body()->setVelocity(velocity);
}

CountingSound& PlayGame::countSounds() { return rt.create("CountingSound").add<CountingSound>(); }

UiManager& PlayGame::ui() const {
  if (!UiManager::Instance) throw std::runtime_error("no UiManager");
  return *UiManager::Instance;
}

// An unknown name and an object without a Button also give false, so a misspelt name looks the
// same as a hidden button.
bool PlayGame::press(std::string_view buttonName) {
  engine::GameObject* o = rt.find(buttonName);
  engine::Button* b = o ? o->get<engine::Button>() : nullptr;
  return b && b->press();
}

void PlayGame::win(int score) {
  gm().Score = score;
  gm().bricksNumber = 0;
  frames(2);
}

void PlayGame::loseAfter(float playSeconds) {
  // What the controller does when the returns run out, without the frame
  // of play that would add to the time.
  gm().TimeGameplay = playSeconds;
  levels().LimitLevel = -1;
  for (engine::GameObject* b : tagged("Ball")) b->destroy();
  gm().CurrentGameState = GameState::Lose;
}

// The reference is taken before ownership moves to the runtime and lasts while that network stays
// installed. The network is in place before the wrapper component is added.
engine::ScriptedAdNetwork& PlayGame::scriptAds() {
  auto network = std::make_unique<engine::ScriptedAdNetwork>();
  engine::ScriptedAdNetwork& ads = *network;
  rt.services().ads = std::move(network);
  rt.create("Ads").add<AdsManager>();
  return ads;
}

engine::RecordingAnalytics& PlayGame::recordEngineAnalytics() {
  auto channel = std::make_unique<engine::RecordingAnalytics>();
  engine::RecordingAnalytics& recording = *channel;
  rt.services().engineAnalytics = std::move(channel);
  return recording;
}

bool PlayGame::logged(std::string_view line) const { return loggedCount(line) > 0; }

// Counts lines equal to the whole text; a line that merely contains it does not count.
int PlayGame::loggedCount(std::string_view line) const {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

float PlayGame::halfWidth() {
  return static_cast<float>(rt.camera().visibleWidth(rt.screen()) / 2);
}

} // namespace play_test
