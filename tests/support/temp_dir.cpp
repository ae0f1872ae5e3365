/*
 * Gives tests a folder of their own, whole-file reading and writing, and environment variables
 * that are put back afterwards. TempDir and ScopedEnv both act in the constructor and undo it in
 * the destructor; for a variable, an empty optional means unset.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

void set(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

} // namespace

TempDir::TempDir() {
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = fs::temp_directory_path() /
                     ("bb-test-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    // Returns false if the folder already exists, so one that belongs to another run is not taken
    // over and the next random number is tried.
    if (fs::create_directory(candidate)) {
      path_ = std::move(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // Give back rights a test took away, so that everything can be removed.
  // A folder's rights come back before the walk goes into it.
  std::error_code ignored;
  // The error_code overloads do not throw on file system errors, which would end the program in a
  // destructor.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(path_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Changing permissions follows links, so a link could alter a file outside this folder.
    if (!it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

void writeFile(const fs::path& file, std::string_view bytes) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // An empty optional means the file could not be opened; an empty file gives an empty string.
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Must be read before set() replaces it.
  if (const char* old = std::getenv(name_.c_str())) saved_ = old;
  set(name_, value);
}

ScopedEnv::~ScopedEnv() { set(name_, saved_); }

} // namespace testing_support
