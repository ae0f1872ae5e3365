#include "platform/web/browser_notification.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, bb_notify_permission, (), {
  if (typeof Notification === 'undefined') return 0;
  return {'default': 1, 'granted': 2, 'denied': 3}[Notification.permission] || 0;
});

EM_JS(int, bb_notify_show, (const char* title, const char* body, const char* tag,
                            const char* icon), {
  if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
  var t = UTF8ToString(title);
  var options = {body: UTF8ToString(body), tag: UTF8ToString(tag), icon: UTF8ToString(icon)};
  var direct = function() {
    try {
      // A click brings the game's tab forward.
      var shown = new Notification(t, options);
      shown.onclick = function() { window.focus(); shown.close(); };
    } catch (e) {
      console.log('brickbreaker: a reminder could not be shown (' + e + ')');
    }
  };
  var sw = navigator.serviceWorker;
  if (sw && sw.controller) {
    sw.ready.then(function(reg) { return reg.showNotification(t, options); }).catch(direct);
  } else {
    direct();
  }
  return 1;
});

EM_JS(void, bb_notify_ask_at_next_touch, (), {
  if (typeof Notification === 'undefined' || Notification.permission !== 'default') return;
  if (Module.bbNotifyAsked) return;
  Module.bbNotifyAsked = true;
  // A finger lifted (or a click): the browser counts it as the player's
  // gesture. The answer is read when a reminder is due, never waited for.
  var ask = function() {
    window.removeEventListener('pointerup', ask, true);
    window.removeEventListener('touchend', ask, true);
    try {
      var asked = Notification.requestPermission();
      if (asked && asked.catch) asked.catch(function() {});
    } catch (e) {}
  };
  window.addEventListener('pointerup', ask, true);
  window.addEventListener('touchend', ask, true);
});
// clang-format on

namespace platform {

bool BrowserNotification::show(const engine::Reminder& reminder) {
  // One notification per reminder: a reminder shown again replaces itself.
  const std::string tag = "brickbreaker-" + std::to_string(reminder.id);
  return bb_notify_show(reminder.title.c_str(), reminder.message.c_str(), tag.c_str(),
                        icon_.c_str()) != 0;
}

void BrowserNotification::askAtNextTouch() { bb_notify_ask_at_next_touch(); }

BrowserNotification::Permission BrowserNotification::permission() {
  switch (bb_notify_permission()) {
  case 1: return Permission::NotAsked;
  case 2: return Permission::Granted;
  case 3: return Permission::Refused;
  default: return Permission::Unsupported;
  }
}

} // namespace platform
