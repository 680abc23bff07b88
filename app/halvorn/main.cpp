// The game's executable. Until the SDL window host exists, it plays the game
// headless: `halvorn sim` (the default) runs stage attempts with the autoplay
// player and reports them.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "game/autoplay/sim.h"
#include "platform/core/log.h"

namespace {
// Returns 2 so that main can return the call directly; bad arguments thus exit differently from a
// failed run, which gives 1.
int Usage() {
  std::fprintf(stderr,
               "usage: halvorn [sim] [--stages N] [--seed S] [--data-dir DIR] [--report FILE] [--frames-to DIR]\n"
               "  Plays N stage attempts (default 10) headless with the autoplay player, from the progress\n"
               "  stored in DIR (default: a new temporary folder), and prints a table and a JSON report\n"
               "  (to FILE, or to stdout without --report; the table then goes to stderr).\n");
  return 2;
}

// Succeeds only if the whole text is a number: "12" passes, while "12x" stops at the x and fails.
// A null text, which main passes when an option comes last, fails too. The out value may be
// overwritten even on failure.
bool ParseInt(const char* text, long long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return *end == '\0';
}
}  // namespace

int main(int argc, char** argv) {
  Halvorn::SimOptions options;
  std::string reportFile;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "sim") first = 2;
  for (int i = first; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long number = 0;
    // A value that is missing, malformed or out of range fails this condition, matches no later
    // branch and ends in Usage, so 0 or 100001 stages is refused, not clamped.
    if (arg == "--stages" && ParseInt(value, number) && number > 0 && number <= 100000) {
      options.stages = static_cast<int>(number);
    } else if (arg == "--seed" && ParseInt(value, number) && number >= 0) {
      options.seed = static_cast<uint64_t>(number);
    } else if (arg == "--data-dir" && value && *value) {
      options.dataDir = value;
    } else if (arg == "--report" && value && *value) {
      reportFile = value;
    } else if (arg == "--frames-to" && value && *value) {
      options.framesTo = value;
    } else {
      return Usage();
    }
    // Skips the value just consumed; with the loop's own increment, each option advances by two
    // arguments.
    ++i;
  }

  platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
  const Halvorn::SimReport report = Halvorn::RunSim(options);
  const std::string json = Halvorn::ReportJson(report);
  const std::string table = Halvorn::ReportTable(report);
  const char* banner = "Halvorn, played headless by the autoplay player (a window comes next).\n";
  // With no report file, stdout carries the JSON alone, so it can be piped into another program.
  if (reportFile.empty()) {
    std::fputs(banner, stderr);
    std::fputs(table.c_str(), stderr);
    std::puts(json.c_str());
  } else {
    std::fputs(banner, stdout);
    std::fputs(table.c_str(), stdout);
    std::ofstream out(reportFile);
    out << json << '\n';
    // A failed open leaves the stream in a failed state that the write does not clear, so this one
    // check also covers a path that cannot be opened.
    if (!out) {
      std::fprintf(stderr, "cannot write the report to %s\n", reportFile.c_str());
      return 1;
    }
  }
  return report.stages.empty() ? 1 : 0;
}
