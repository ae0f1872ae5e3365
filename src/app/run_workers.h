#pragma once
// Runs many bot runs at once. The play controllers' static `Instance`
// handles belong to the whole process, so two runtimes in threads of one
// process would find each other's controllers; every run in parallel
// therefore gets a process of its own: children of this very program
// (started from /proc/self/exe with an argument list, no shell), each
// taking one task at a time on its standard input and answering with one
// line of JSON on its standard output. Results depend on the task alone,
// never on which child ran it or in what order.
#include <functional>
#include <iosfwd>
#include <vector>

#include "app/level_run.h"

namespace app {

// Called after each finished run, with how many are done so far.
using RunProgress = std::function<void(std::size_t done, std::size_t total)>;

// The results in the order of the tasks. `jobs` <= 1 runs them one after
// another in this process.
std::vector<RunResult> runAll(const std::vector<RunTask>& tasks, const ProverSetup& setup, int jobs,
                              const RunProgress& progress = {});

// The child's side: reads tasks line by line until its input ends and
// writes each result as it finishes. Returns the exit code.
int serveRuns(const ProverSetup& setup, std::istream& in, std::ostream& out);

// The processors this process may use (taskset and cgroup limits count).
int availableCores();

} // namespace app
