#pragma once
// The files the game keeps in its data folder are plain files. Anything
// else under one of their names (a folder, a named pipe, a device) would
// abort a read or leave an open waiting for ever: it is named in a warning
// and left alone.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What `file` is when it is there and is not a regular file (a link is
// followed): "a folder", "a named pipe", ...; nothing when it is missing or
// a regular file.
std::optional<std::string> notARegularFile(const std::filesystem::path& file);

} // namespace platform
