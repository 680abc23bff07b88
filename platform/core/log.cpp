/*
 * Sends each line to the innermost live Capture or, without one, to stderr with a level prefix.
 * Captures form a stack through previous_, so they must end in reverse order of creation.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace platform {
namespace {
LogLevel g_consoleLevel = LogLevel::Info;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}
}  // namespace

Log::Capture*& Log::Current() {
  static Capture* current = nullptr;
  return current;
}

void Log::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }

void Log::Write(LogLevel level, std::string_view text) {
  if (Capture* capture = Current()) {
    capture->entries_.push_back({level, std::string(text)});
    return;
  }
  if (level < g_consoleLevel) return;
  // The explicit length is needed because a string_view may not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

Log::Capture::Capture() : previous_(Current()) { Current() = this; }
Log::Capture::~Capture() { Current() = previous_; }

int Log::Capture::Count(LogLevel level, std::string_view part) const {
  int n = 0;
  for (const LogEntry& e : entries_) {
    // Asking for Warning counts errors too, and an empty `part` matches on level alone.
    if (e.level >= level && (part.empty() || e.text.find(part) != std::string::npos)) ++n;
  }
  return n;
}

}  // namespace platform
