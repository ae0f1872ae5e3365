/*
 * Plays a list of runs, either one after another in this process or spread over child processes,
 * and hands back the results by task index. Pool drives its children from a single thread: it
 * starts them, waits in poll for answers, stores each under its task's index and gives that child
 * the next task. Two counters steer it: next_ walks the hand-out order and done_ counts results,
 * failures included. serveRuns is the loop at the other end of the pipes, and it leaves when its
 * input ends.
 */
#include "app/run_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

extern char** environ;

namespace app {
namespace {

// One child process and the task it is working on.
struct Worker {
  pid_t pid = -1;
  int toChild = -1;   // its standard input
  int fromChild = -1; // its standard output
  // Bytes read that no newline has ended yet; one answer may arrive over several reads.
  std::string pending;
  std::ptrdiff_t task = -1; // index into the tasks, -1 when idle
};

// Setting -1 makes a second close harmless: giveWork may close a child's input long before stop
// closes it again.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool spawnWorker(const ProverSetup& setup, Worker& w) {
  int in[2], out[2];
  // Close-on-exec keeps these pipe ends out of children started later. A sibling holding a copy of
  // the write end would keep this child's input from ever ending. The dup2 copies on 0 and 1 do
  // not carry the flag, so they survive the exec.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::string dir = setup.levelsDir.string();
  std::string seconds = std::to_string(setup.maxSeconds);
  std::string words[] = {"brickbreaker",  "levels", "worker", "--levels-dir", dir,
                         "--max-seconds", seconds};
  char* argv[std::size(words) + 1];
  for (std::size_t i = 0; i < std::size(words); ++i) argv[i] = words[i].data();
  argv[std::size(words)] = nullptr;
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  // With the child started, the parent drops its own copies of the child's ends. While out[1]
  // stayed open here, reading out[0] would never report the end after the child died.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (failed != 0) {
    ::close(in[1]);
    ::close(out[0]);
    return false;
  }
  w.pid = pid;
  w.toChild = in[1];
  w.fromChild = out[0];
  return true;
}

// Writes the whole line even when the pipe takes it in pieces. The task is noted on the worker
// only after the last byte, so on failure the caller must still have the index to report it.
bool send(Worker& w, const RunTask& task, std::ptrdiff_t index) {
  const std::string line = toLine(task) + '\n';
  std::size_t sent = 0;
  while (sent < line.size()) {
    const ssize_t n = ::write(w.toChild, line.data() + sent, line.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  w.task = index;
  return true;
}

// The pipes close before the wait: a child blocked on its input then sees it end and exits, where
// otherwise waitpid would block for good. Waiting also keeps the dead child from lingering as a
// zombie.
void stop(Worker& w) {
  closeFd(w.toChild);
  closeFd(w.fromChild);
  if (w.pid > 0) {
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  w.pid = -1;
}

RunResult failedRun(const RunTask& task, std::string why) {
  RunResult r;
  r.level = task.level;
  r.seed = task.seed;
  // Must not be empty: Pool::run takes an empty result for a task nobody ran.
  r.result = "Error";
  r.error = std::move(why);
  return r;
}

// The children's pool: keeps every child busy until the tasks run out.
class Pool {
public:
  // Tasks, setup and progress are kept by reference and must outlive the pool.
  Pool(const std::vector<RunTask>& tasks, const ProverSetup& setup, int jobs,
       const RunProgress& progress)
      : tasks_(tasks), setup_(setup), progress_(progress), results_(tasks.size()),
        workers_(static_cast<std::size_t>(jobs)), order_(tasks.size()) {
    // Later levels play longest: handing them out first keeps every
    // process busy to the end instead of waiting on a last long run.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Stable, so tasks of one level keep their given order: levels 3, 9, 3 are handed out as
    // indices 1, 0, 2.
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      return tasks_[a].level > tasks_[b].level;
    });
  }

  std::vector<RunResult> run() {
    for (Worker& w : workers_) start(w);
    while (done_ < tasks_.size()) {
      if (!waitForAnswers()) break;
    }
    for (Worker& w : workers_) stop(w);
    // Runs no process could take (none could be started) are reported too.
    for (std::size_t i = 0; i < tasks_.size(); ++i)
      if (results_[i].result.empty()) results_[i] = failedRun(tasks_[i], "no process to run it");
    // Moves the results out, so a pool runs once.
    return std::move(results_);
  }

private:
  void start(Worker& w) {
    if (next_ >= tasks_.size()) return;
    if (!spawnWorker(setup_, w)) {
      // A failed start uses up one task, so it counts as done. The worker is left without a child
      // and is not started again.
      const std::size_t index = order_[next_++];
      finish(static_cast<std::ptrdiff_t>(index), failedRun(tasks_[index], std::strerror(errno)));
      return;
    }
    giveWork(w);
  }

  void giveWork(Worker& w) {
    // Idle before anything else: waitForAnswers skips idle workers, so a child leaving because its
    // input closed is not mistaken for one lost during a run.
    w.task = -1;
    if (next_ >= tasks_.size()) {
      closeFd(w.toChild); // its input ends: it leaves
      return;
    }
    const auto index = static_cast<std::ptrdiff_t>(order_[next_++]);
    if (!send(w, tasks_[static_cast<std::size_t>(index)], index))
      lost(w, index, "could not hand the run to its process");
  }

  void finish(std::ptrdiff_t index, RunResult r) {
    results_[static_cast<std::size_t>(index)] = std::move(r);
    ++done_;
    if (progress_) progress_(done_, tasks_.size());
  }

  // A child that died: its run is reported, a new child takes over.
  void lost(Worker& w, std::ptrdiff_t index, const std::string& why) {
    // Every loss with a task finishes that task, and start takes a new one, so the calls between
    // lost, start and giveWork end when the tasks run out.
    stop(w);
    if (index >= 0) finish(index, failedRun(tasks_[static_cast<std::size_t>(index)], why));
    start(w);
  }

  bool waitForAnswers() {
    std::vector<pollfd> fds;
    std::vector<Worker*> who;
    for (Worker& w : workers_)
      if (w.fromChild >= 0 && w.task >= 0) {
        fds.push_back({w.fromChild, POLLIN, 0});
        who.push_back(&w);
      }
    // Nobody is working, so no answer can come; false ends the loop in run.
    if (fds.empty()) return false;
    // A signal merely interrupts the wait and run calls again; other errors give up.
    if (::poll(fds.data(), fds.size(), -1) < 0) return errno == EINTR;
    for (std::size_t i = 0; i < fds.size(); ++i)
      if (fds[i].revents != 0) read(*who[i]);
    return true;
  }

  // Reads once per poll report, since a second read could block on a quiet child while others have
  // answers ready.
  void read(Worker& w) {
    char buffer[4096];
    const ssize_t n = ::read(w.fromChild, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
      lost(w, w.task, "its process stopped during the run");
      return;
    }
    w.pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; w.task >= 0 && (end = w.pending.find('\n')) != std::string::npos;) {
      const std::string line = w.pending.substr(0, end);
      w.pending.erase(0, end + 1);
      const std::ptrdiff_t index = w.task;
      auto r = resultFromJson(line);
      if (!r) {
        lost(w, index, "its process answered '" + line + "'");
        return;
      }
      finish(index, std::move(*r));
      giveWork(w);
    }
  }

  const std::vector<RunTask>& tasks_;
  const ProverSetup& setup_;
  const RunProgress& progress_;
  std::vector<RunResult> results_;
  std::vector<Worker> workers_;
  std::vector<std::size_t> order_; // the tasks in the order they are handed out
  std::size_t next_ = 0, done_ = 0;
};

} // namespace

std::vector<RunResult> runAll(const std::vector<RunTask>& tasks, const ProverSetup& setup, int jobs,
                              const RunProgress& progress) {
  if (jobs <= 1 || tasks.size() <= 1) {
    std::vector<RunResult> results;
    results.reserve(tasks.size());
    for (const RunTask& t : tasks) {
      results.push_back(runLevel(t, setup));
      if (progress) progress(results.size(), tasks.size());
    }
    return results;
  }
  // A child that dies must not take the prover with it on the next write.
  ::signal(SIGPIPE, SIG_IGN);
  // No more children than tasks: 8 jobs for 3 tasks start 3.
  const int workers = std::min<int>(jobs, static_cast<int>(tasks.size()));
  return Pool(tasks, setup, workers, progress).run();
}

int serveRuns(const ProverSetup& setup, std::istream& in, std::ostream& out) {
  for (std::string line; std::getline(in, line);) {
    const auto task = taskFromLine(line);
    if (!task) {
      out << nlohmann::json{{"result", "Error"}, {"error", "not a task: " + line}}.dump() << '\n'
          << std::flush;
      return 2;
    }
    // The flush is essential: the parent sends the next task after reading this answer, so a line
    // left in the buffer would have both sides waiting on each other.
    out << toJson(runLevel(*task, setup)) << '\n' << std::flush;
  }
  return 0;
}

int availableCores() {
#ifndef __EMSCRIPTEN__ // WebAssembly runs on no core of its choosing
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  // hardware_concurrency may return 0 when it cannot tell, hence at least 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace app
