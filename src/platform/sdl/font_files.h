#pragma once
// Which font files the text is drawn with. The player may name one in
// BRICKBREAKER_FONT; otherwise, or when that file is no font, the system's
// DejaVu Sans as fontconfig finds it, else any sans-serif face it has.
#include <iosfwd>
#include <string>

namespace platform {

struct FontFiles {
  std::string regular, bold; // bold is the regular face when there is no bold one
  bool found() const { return !regular.empty(); }
};

// The faces to draw with. `overridePath` (or, when it is empty, the
// BRICKBREAKER_FONT variable) wins when it is a readable font file; when it
// is not, that is said once on `err`, naming the file and the face used
// instead. Empty when the system has no scalable font at all (also said).
FontFiles findFontFiles(const std::string& overridePath, std::ostream& err);

// Whether `path` is a regular, readable file that starts like a TrueType,
// OpenType or collection font; on false, `why` says what it is instead.
bool looksLikeFont(const std::string& path, std::string& why);

} // namespace platform
