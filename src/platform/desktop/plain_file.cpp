/*
 * Names what stands at a path when it is not a regular file, from its status alone, without
 * opening it.
 */
#include "platform/desktop/plain_file.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> notARegularFile(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  switch (status.type()) {
  case fs::file_type::not_found:
  case fs::file_type::regular: return std::nullopt;
  case fs::file_type::directory: return "a folder";
  case fs::file_type::fifo: return "a named pipe";
  case fs::file_type::socket: return "a socket";
  case fs::file_type::block:
  case fs::file_type::character: return "a device";
  // A status that could not be read lands here too, and the error code tells it from an unusual
  // file type.
  default:
    if (error) return "something that cannot be looked at (" + error.message() + ")";
    return "not a regular file";
  }
}

} // namespace platform
