#pragma once
// One game per browser, across its tabs: the folder lock's place in the
// browser, kept with the Web Locks API (navigator.locks). The lock is held
// for as long as the page lives; the browser lets it go when the tab
// closes, reloads or crashes, as the folder lock goes with its process. A
// tab that finds it held asks again when the player says so (the other
// tab closed). A browser without the API says so once and plays without a
// lock.
#include <string>
#include <string_view>

namespace platform {

class BrowserTabLock {
public:
  enum class State {
    Asking,        // the browser has not answered yet (it does within a task)
    Held,          // this tab has the game
    HeldElsewhere, // another tab has it: the game is not started here
    NoLocks,       // the browser has no Web Locks: played without one
  };

  // Asks for the lock named `name`: once per page, and again after it was
  // held elsewhere (the player's "try again").
  static void request(std::string_view name);
  // The answer so far; polled by the page's frame loop until not Asking.
  static State state();

  // What a tab that does not get the game shows: the desktop's "already
  // running" line, said of a tab.
  static constexpr std::string_view kRefusal =
      "brickbreaker: already running in another tab of this browser; close it to play here";
  // What is said once when the browser has no Web Locks.
  static constexpr std::string_view kNoLocks =
      "brickbreaker: this browser has no Web Locks: a second tab would not be kept out";
};

} // namespace platform
