// Which renderer draws the window on which machine, and the player's
// override.
#include "platform/sdl/renderer_choice.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using platform::MachineFacts;
using platform::RendererKind;

// Walks the four combinations of the two facts. A GPU device alone earns Accelerated. Forced
// software GL outweighs it, so {true, true} still gives Software.
TEST(RendererChoice, AutoTakesTheGpuOnlyWhereOneDrawsForReal) {
  struct Case {
    MachineFacts facts;
    RendererKind expected;
  };
  for (const Case& c :
       {Case{{true, false}, RendererKind::Accelerated},
        Case{{false, false}, RendererKind::Software}, Case{{true, true}, RendererKind::Software},
        Case{{false, true}, RendererKind::Software}}) {
    EXPECT_EQ(platform::chooseRenderer("auto", c.facts), c.expected)
        << "gpu " << c.facts.gpuDevice << " forced software " << c.facts.softwareGlForced;
  }
}

// An explicit name skips the machine check, so "accelerated" is honoured even with no GPU device.
TEST(RendererChoice, TheOverrideWinsWhateverTheMachine) {
  for (bool gpu : {false, true}) {
    EXPECT_EQ(platform::chooseRenderer("software", {gpu, false}), RendererKind::Software);
    EXPECT_EQ(platform::chooseRenderer("accelerated", {gpu, false}), RendererKind::Accelerated);
  }
  // An unknown name and an empty one both give no renderer instead of falling back to auto, so a
  // caller has to handle the empty result.
  EXPECT_FALSE(platform::chooseRenderer("opengl", {}));
  EXPECT_FALSE(platform::chooseRenderer("", {}));
}

TEST(RendererChoice, TheEnvironmentNamesOneWhenTheFlagSaysAuto) {
  testing_support::ScopedEnv env("BRICKBREAKER_RENDERER", "software");
  EXPECT_EQ(platform::rendererRequest("auto"), "software");
  // An explicit flag beats the environment, which still says software here.
  EXPECT_EQ(platform::rendererRequest("accelerated"), "accelerated");
  testing_support::ScopedEnv unset("BRICKBREAKER_RENDERER", std::nullopt);
  EXPECT_EQ(platform::rendererRequest("auto"), "auto");
}

TEST(RendererChoice, CpuRasterizersAreRecognisedByName) {
  for (const char* cpu :
       {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "Software Rasterizer"})
    EXPECT_TRUE(platform::isSoftwareGl(cpu)) << cpu;
  // Two of these real GPUs carry "LLVM" or "Mesa" in their names, just as the CPU rasterizers
  // above do, so neither word alone may decide.
  for (const char* gpu :
       {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
        "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2"})
    EXPECT_FALSE(platform::isSoftwareGl(gpu)) << gpu;
}

} // namespace
