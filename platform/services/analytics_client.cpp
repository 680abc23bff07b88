#include "platform/services/analytics_client.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {
double ShortestDouble(float value) {
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof(digits), value);
  double parsed = 0.0;
  std::from_chars(digits, result.ptr, parsed);
  return parsed;
}
}  // namespace

std::string AnalyticsLine(std::string_view name, const std::vector<AnalyticsParam>& params) {
  // Written by hand to keep the documented spacing; strings go through the
  // JSON library's escaping.
  auto quoted = [](std::string_view text) { return nlohmann::json(std::string(text)).dump(); };
  std::string line = "{\"name\": " + quoted(name) + ", \"params\": {";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) line += ", ";
    line += quoted(params[i].key) + ": ";
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>)
            line += nlohmann::json(ShortestDouble(v)).dump();
          else if constexpr (std::is_same_v<V, int>)
            line += std::to_string(v);
          else
            line += quoted(v);
        },
        params[i].value);
  }
  line += "}}";
  return line;
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void JsonLinesAnalytics::ReportEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  reported_.push_back({std::string(name), params});
  if (failed_) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app);
  out << AnalyticsLine(name, params) << '\n';
  out.flush();
  if (!out) {
    failed_ = true;
    Log::Error("Analytics: cannot write '" + file_.string() + "'; events are kept in memory for this run.");
  }
}

}  // namespace platform
