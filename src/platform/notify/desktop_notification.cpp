#include "platform/notify/desktop_notification.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace fs = std::filesystem;

namespace {

// WebAssembly starts no programs: there the reminders find no notify-send.
#ifdef __EMSCRIPTEN__
constexpr bool kStartsPrograms = false;
#else
constexpr bool kStartsPrograms = true;
#endif

// What execvp searches when PATH is not set at all.
constexpr const char* kDefaultPath = "/bin:/usr/bin";

std::optional<fs::path> findOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : kDefaultPath;
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
    // An empty entry would mean the current folder: not a place to run programs from.
    if (folder.empty()) continue;
    fs::path candidate = fs::path(folder) / program;
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

// The child hears nothing from the game and says nothing into its terminal.
class QuietStreams {
public:
  QuietStreams() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
  }
  ~QuietStreams() { posix_spawn_file_actions_destroy(&actions_); }
  QuietStreams(const QuietStreams&) = delete;
  QuietStreams& operator=(const QuietStreams&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
};

// The child starts with no blocked signals and SIGPIPE at its default, even
// when the game has changed them for itself.
class PlainSignals {
public:
  PlainSignals() {
    posix_spawnattr_init(&attr_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~PlainSignals() { posix_spawnattr_destroy(&attr_); }
  PlainSignals(const PlainSignals&) = delete;
  PlainSignals& operator=(const PlainSignals&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

private:
  posix_spawnattr_t attr_;
};

} // namespace

std::string desktopIconName(const std::string& icon) {
  return icon == "bell" ? "appointment-soon" : icon;
}

DesktopNotification::DesktopNotification(std::string appName)
    : appName_(std::move(appName)),
      program_(kStartsPrograms ? findOnPath("notify-send") : std::nullopt) {}

DesktopNotification::~DesktopNotification() { reapFinished(); }

bool DesktopNotification::show(const engine::Reminder& reminder) {
  reapFinished();
  if (!program_) return false;
  std::vector<std::string> args = {"notify-send", "--app-name=" + appName_};
  if (const std::string icon = desktopIconName(reminder.icon); !icon.empty()) {
    args.push_back("--icon=" + icon);
  }
  // After "--" a title or message that starts with a dash is still text.
  args.insert(args.end(), {"--", reminder.title, reminder.message});
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

#ifdef __EMSCRIPTEN__
  return false; // never reached: no program was found
#else
  const QuietStreams streams;
  const PlainSignals signals;
  pid_t child = 0;
  if (posix_spawnp(&child, program_->c_str(), streams.get(), signals.get(), argv.data(), environ) !=
      0) {
    return false;
  }
  running_.push_back(child);
  return true;
#endif
}

void DesktopNotification::reapFinished() {
  std::erase_if(running_, [](pid_t child) {
    int status = 0;
    const pid_t result = ::waitpid(child, &status, WNOHANG);
    // Gone also when someone else reaped it (ECHILD).
    return result == child || (result < 0 && errno != EINTR);
  });
}

} // namespace platform
