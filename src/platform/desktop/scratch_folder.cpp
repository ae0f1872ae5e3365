/*
 * Makes a uniquely named folder under the system's temp folder and ties its life to one object.
 * The path doubles as the mark of ownership: a move empties the source's path, and the destructor
 * deletes only when its own path is not empty, so one folder is removed once.
 */
#include "platform/desktop/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

std::optional<ScratchFolder> ScratchFolder::make(std::string& why) {
  std::error_code error;
  const fs::path temp = fs::temp_directory_path(error);
  if (error) {
    why = "no temp folder (" + error.message() + ")";
    return std::nullopt;
  }
  std::string name = (temp / "brickbreaker-run-XXXXXX").string();
  // mkdtemp writes the final letters over the X's in place, so it needs a writable buffer, and
  // `name` holds the real path afterwards.
  if (::mkdtemp(name.data()) == nullptr) {
    why = "cannot make a folder in " + temp.string() + " (" +
          std::generic_category().message(errno) + ")";
    return std::nullopt;
  }
  return ScratchFolder(fs::path(name));
}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
  if (this != &other) {
    // Takes over the old folder, which is removed when this local goes at the end of the block.
    ScratchFolder gone(std::move(*this));
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The overload with an error code reports a failed removal without throwing a filesystem error
  // out of the destructor.
  fs::remove_all(path_, ignored);
}

} // namespace platform
