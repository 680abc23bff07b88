#pragma once
// The engine's log: levelled lines to stderr, or to a capture that tests read.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are dropped from stderr (captures see everything).
  static void SetConsoleLevel(LogLevel level);

  // Collects every line written while it lives; captures nest, the innermost
  // one receives the lines and the console stays quiet.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Lines of at least `level` that contain `part`.
    int Count(LogLevel level, std::string_view part = {}) const;
    bool Has(LogLevel level, std::string_view part) const { return Count(level, part) > 0; }
    void Clear() { entries_.clear(); }

   private:
    friend class Log;
    std::vector<LogEntry> entries_;
    Capture* previous_;
  };

 private:
  static Capture*& Current();
};

}  // namespace platform
