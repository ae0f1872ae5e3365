// Replays fuzz inputs through the fuzz target without libFuzzer, so that
// any build (gcc included) can run the corpus as a test:
//   bb_fuzz_replay FILE|DIR...
// Every regular file named, or found directly in a folder named, is one
// input. Each is named before it runs, so that an abort (a broken promise)
// shows which one broke it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

bool collect(const fs::path& p, std::vector<fs::path>& inputs) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(p, ec))
      if (entry.is_regular_file()) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return !ec;
  }
  if (fs::is_regular_file(p, ec)) {
    inputs.push_back(p);
    return true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE|DIR...\n", argv[0]);
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i)
    if (!collect(argv[i], inputs)) {
      std::fprintf(stderr, "bb_fuzz_replay: %s: no such file or folder\n", argv[i]);
      return 2;
    }
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "bb_fuzz_replay: %s: cannot be read\n", p.c_str());
      return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::printf("%s\n", p.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("bb_fuzz_replay: %zu inputs replayed\n", inputs.size());
  return 0;
}
