/*
 * Hides its object at once when an ads manager exists, and otherwise runs a sequence that hides it
 * after _time seconds.
 */
#include "levels/logo_script.h"

#include "services/ads_manager.h"

void LogoScript::awake() {
  if (AdsManager::Instance) {
    gameObject().setActive(false);
    return;
  }
  startSequence(Show());
}

engine::Sequence LogoScript::Show() {
  gameObject().setActive(true);
  co_await engine::Wait{_time};
  gameObject().setActive(false);
}
