/*
 * Settles whether to draw with the GPU or the CPU. rendererRequest turns the flag and the
 * environment into a request, and chooseRenderer answers it, using the machine's facts only for
 * "auto".
 */
#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace platform {

MachineFacts machineFacts() {
  MachineFacts f;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception, and
  // gpuDevice is not set.
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) f.gpuDevice = true;
  }
  const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // Unset, empty and "0" all count as not forced.
  f.softwareGlForced = sw && *sw && std::string_view(sw) != "0";
  return f;
}

std::optional<RendererKind> chooseRenderer(std::string_view request, const MachineFacts& facts) {
  if (request == "software") return RendererKind::Software;
  if (request == "accelerated") return RendererKind::Accelerated;
  if (request != "auto") return std::nullopt;
  return facts.gpuDevice && !facts.softwareGlForced ? RendererKind::Accelerated
                                                    : RendererKind::Software;
}

std::string rendererRequest(const std::string& flag) {
  // An explicit flag wins; an empty or "auto" one lets the environment decide.
  if (!flag.empty() && flag != "auto") return flag;
  if (const char* env = std::getenv("BRICKBREAKER_RENDERER"); env && *env) return env;
  return "auto";
}

bool isSoftwareGl(std::string_view glRenderer) {
  std::string s(glRenderer);
  // Lower case first, because the names below are matched as lower-case substrings.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr"})
    if (s.find(cpu) != std::string::npos) return true;
  return false;
}

} // namespace platform
