/*
 * Finds the regular and bold font files for the game's text. A file named by the caller or the
 * environment is tried first; failing that, fontconfig is asked for a regular face and then for
 * the bold one of the same family. Either way looksLikeFont checks a file's first bytes before it
 * is accepted, and a missing bold falls back to the regular file.
 */
#include "platform/sdl/font_files.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The first file fontconfig matches for `pattern` (a fontconfig name such
// as "DejaVu Sans:weight=bold"), among scalable outline faces only; empty
// when it has none.
std::string matchFile(FcConfig* config, const char* pattern, std::string* family) {
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> want(
      FcNameParse(reinterpret_cast<const FcChar8*>(pattern)), FcPatternDestroy);
  if (!want) return {};
  FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
  FcPatternAddBool(want.get(), FC_OUTLINE, FcTrue);
  // Both substitutions must come before FcFontMatch: they apply the configuration's rules and fill
  // in the defaults the match relies on.
  FcConfigSubstitute(config, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> got(FcFontMatch(config, want.get(), &result),
                                                       FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!got || FcPatternGetString(got.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
  std::string why;
  // Fontconfig can also offer formats such as Type 1, which the signature check refuses.
  if (!looksLikeFont(reinterpret_cast<const char*>(file), why)) return {};
  FcChar8* name = nullptr;
  if (family && FcPatternGetString(got.get(), FC_FAMILY, 0, &name) == FcResultMatch)
    *family = reinterpret_cast<const char*>(name);
  // The string belongs to the pattern `got`, so it is copied out before that is destroyed.
  return reinterpret_cast<const char*>(file);
}

// DejaVu Sans, or the sans-serif face fontconfig puts in its place.
FontFiles systemFaces(std::string& family) {
  std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(),
                                                        FcConfigDestroy);
  if (!config) return {};
  FontFiles faces;
  // Fontconfig answers with its nearest face, not only an exact one, so the first name may already
  // bring another family; `family` receives the one really found.
  for (const char* name : {"DejaVu Sans:weight=regular", "sans-serif:weight=regular"}) {
    faces.regular = matchFile(config.get(), name, &family);
    if (faces.found()) break;
  }
  if (!faces.found()) return {};
  const std::string boldPattern = family + ":weight=bold";
  std::string boldFamily;
  faces.bold = matchFile(config.get(), boldPattern.c_str(), &boldFamily);
  // The bold match can stray the same way; a face of another family is dropped so that regular and
  // bold text belong together.
  if (faces.bold.empty() || boldFamily != family) faces.bold = faces.regular;
  return faces;
}

// A bold face beside the given one ("X.ttf" -> "X-Bold.ttf"), if any.
std::string boldBeside(const std::string& regular) {
  // Only the file's stem changes; folder and extension stay, so fonts/X.otf gives
  // fonts/X-Bold.otf.
  const fs::path p(regular);
  fs::path bold = p;
  bold.replace_filename(p.stem().string() + "-Bold" + p.extension().string());
  std::string why;
  return looksLikeFont(bold.string(), why) ? bold.string() : regular;
}

} // namespace

bool looksLikeFont(const std::string& path, std::string& why) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    why = "no such file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    why = "not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  // Compared below with memcmp, as the first signature begins with a zero byte, which would end a
  // C string.
  std::array<char, 4> magic{};
  if (!in.read(magic.data(), magic.size())) {
    why = in.is_open() ? "too short to be a font" : "cannot be read";
    return false;
  }
  // sfnt version of TrueType and OpenType, Apple's "true", and collections.
  for (const char* start : {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"})
    if (std::memcmp(magic.data(), start, 4) == 0) return true;
  why = "not a TrueType or OpenType font";
  return false;
}

FontFiles findFontFiles(const std::string& overridePath, std::ostream& err) {
  // A path given by the caller hides the variable even when its file turns out unusable; an empty
  // variable counts as unset.
  std::string wanted = overridePath;
  if (wanted.empty())
    if (const char* env = std::getenv("BRICKBREAKER_FONT")) wanted = env;
  std::string why;
  if (!wanted.empty() && looksLikeFont(wanted, why)) return {wanted, boldBeside(wanted)};

  std::string family;
  const FontFiles faces = systemFaces(family);
  if (!wanted.empty())
    err << "Text: the font '" << wanted << "' cannot be used (" << why << "); "
        << (faces.found() ? "using " + family + " (" + faces.regular + ")"
                          : std::string("no other font was found either"))
        << '\n';
  if (!faces.found())
    err << "Text: fontconfig finds no scalable sans-serif font; no text is shown (install "
           "fonts-dejavu-core, or set BRICKBREAKER_FONT to a .ttf file)\n";
  return faces;
}

} // namespace platform
