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
  // The id the next schedule() hands out, when it can be told (a recording
  // starts its replay's reminders there); 0 when it cannot.
  virtual int nextId() const { return 0; }
};

// Keeps reminders in memory (tests, headless runs), with ids from
// `firstId` on.
class MemoryNotifier final : public Notifier {
public:
  explicit MemoryNotifier(int firstId = 1) : last_(firstId - 1) {}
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
  int nextId() const override { return last_ + 1; }

private:
  int last_;
};

} // namespace engine
