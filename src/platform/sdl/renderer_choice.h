#pragma once
// How the window shows the game's frames (drawn by the game's own renderer
// either way): in software, straight into the window's surface; accelerated,
// through one streaming texture of a GPU renderer of SDL's. Software is the
// better choice where OpenGL itself runs on the CPU (llvmpipe under Xvfb, a
// machine without a GPU): it is several times cheaper there. The player
// can override the choice with --renderer or BRICKBREAKER_RENDERER.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class RendererKind { Software, Accelerated };

struct MachineFacts {
  bool gpuDevice = false;        // a DRM render node or card exists
  bool softwareGlForced = false; // LIBGL_ALWAYS_SOFTWARE is set
};
MachineFacts machineFacts();

// "software", "accelerated" or "auto"; nothing for any other name.
std::optional<RendererKind> chooseRenderer(std::string_view request, const MachineFacts& facts);
// The command line's choice, unless it is "auto" and the environment names one.
std::string rendererRequest(const std::string& flag);
// Whether an OpenGL renderer name (GL_RENDERER) is a CPU rasterizer.
bool isSoftwareGl(std::string_view glRenderer);

} // namespace platform
