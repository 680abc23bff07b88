#pragma once
// The analytics client: named events with ordered parameters, appended as one
// JSON object per line to analytics.jsonl in the data folder:
//   {"name": "level_finish", "params": {"level": 7, "result": "Victory", "time": 83.4}}
// Floats are written with the shortest digits that read back as the same float.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/service_slot.h"

namespace platform {

using AnalyticsValue = std::variant<int, float, std::string>;

struct AnalyticsParam {
  std::string key;
  AnalyticsValue value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParam> params;
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void ReportEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;

  // The installed client, or null when the host installed none.
  static AnalyticsClient* Instance() { return ServiceSlot<AnalyticsClient>::Current(); }
};

// One line of the file format; the append form reuses `out`'s buffer.
std::string AnalyticsLine(std::string_view name, const std::vector<AnalyticsParam>& params);
void AppendAnalyticsLine(std::string& out, std::string_view name, const std::vector<AnalyticsParam>& params);

// Appends to a JSON-lines file (kept open, flushed after every line) and
// keeps what it wrote for the run, up to a limit. A file that cannot be
// written is logged once; reporting goes on in memory.
class JsonLinesAnalytics final : public AnalyticsClient {
 public:
  explicit JsonLinesAnalytics(std::filesystem::path file);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void ReportEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;
  const std::vector<AnalyticsEvent>& Reported() const { return reported_; }
  const std::filesystem::path& File() const { return file_; }
  // Events kept in Reported(); unlimited by default. The file gets every one.
  void SetRecordLimit(size_t limit) { limit_ = limit; }

 private:
  std::filesystem::path file_;
  std::vector<AnalyticsEvent> reported_;
  std::string line_;
  std::FILE* out_ = nullptr;
  size_t limit_ = static_cast<size_t>(-1);
  bool failed_ = false;
};

}  // namespace platform
