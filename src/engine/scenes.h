#pragma once
// Scenes by name. A scene is built by a function that creates its objects;
// changing scene happens at the end of a frame.
#include <functional>
#include <string>

namespace engine {

class Runtime;
using SceneBuilder = std::function<void(Runtime&)>;

// A background scene load: prepared over the next frame (progress 0.9),
// then activated at the end of the first frame in which it is allowed.
struct AsyncLoad {
  std::string scene;
  bool allowSceneActivation = false;
  float progress = 0.0f;
  bool isDone = false;
};

} // namespace engine
