// The game's executable. Until the game scene and the window exist it runs
// the engine's sample scene on the headless host and reports what it did.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_host.h"
#include "samples/core_sample.h"

namespace {
int Usage() {
  std::fprintf(stderr, "usage: halvorn [--frames N] [--seed S] [--data-dir DIR]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  platform::headless::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--frames") {
      const char* v = value();
      if (!v) return Usage();
      frames = std::atoi(v);
    } else if (arg == "--seed") {
      const char* v = value();
      if (!v) return Usage();
      options.seed = std::strtoull(v, nullptr, 10);
    } else if (arg == "--data-dir") {
      const char* v = value();
      if (!v) return Usage();
      options.dataFolder = v;
    } else {
      return Usage();
    }
  }

  platform::headless::HeadlessHost host(options);
  halvorn_samples::RegisterCoreSample(host.GetEngine().Scenes(), 0);
  host.GetEngine().Scenes().LoadNow(0);
  const auto start = std::chrono::steady_clock::now();
  host.RunFrames(frames);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("Halvorn (headless host, engine sample scene; the game scene and a window come later)\n");
  std::printf("frames: %d  game time: %.2f s  wall: %.4f s\n", frames, halvorn_samples::CoreSampleClock(), wall);
  return 0;
}
