#pragma once
// Scratch folders and files for tests that use the real file system.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh folder under the system's temp folder, removed with its contents
// when the object goes (also after permissions were taken away inside it).
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// Writes `bytes` to `file` exactly, creating its folders.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// The exact bytes of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Sets (or with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> saved_;
};

} // namespace testing_support
