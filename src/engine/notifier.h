#pragma once
// Local reminders: scheduled with a delay, identified by a positive id,
// cancellable.
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct Reminder {
  int id = 0;
  double delaySeconds = 0;
  std::string title;
  std::string message;
  Color smallIconColor{};
  std::string icon;
};

class Notifier {
public:
  virtual ~Notifier() = default;
  // Returns the reminder's id: unique and at least 1.
  virtual int schedule(double delaySeconds, std::string title, std::string message,
                       Color smallIconColor, std::string icon) = 0;
  virtual void cancel(int id) = 0;
};

// Keeps reminders in memory (tests, headless runs).
class MemoryNotifier final : public Notifier {
public:
  int schedule(double delaySeconds, std::string title, std::string message, Color color,
               std::string icon) override {
    pending.push_back(
        {++last_, delaySeconds, std::move(title), std::move(message), color, std::move(icon)});
    return last_;
  }
  void cancel(int id) override {
    std::erase_if(pending, [&](const Reminder& r) { return r.id == id; });
  }
  std::vector<Reminder> pending;

private:
  int last_ = 0;
};

} // namespace engine
