/*
 * Turns events into lines of JSON text and appends them to a file. ReportEvent first records the
 * event in memory, then opens the file if needed, builds the line in a reused buffer, writes it
 * and flushes. AppendAnalyticsLine does the formatting, sending strings through AppendQuoted and
 * numbers through AppendNumber. After one failed open or write, only the memory record continues.
 */
#include "platform/services/analytics_client.h"

#include <charconv>
#include <cstdio>

#include "platform/core/log.h"

namespace platform {
namespace {
void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        // The cast matters where char is signed: bytes of 0x80 and above would be negative and be
        // escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

template <class N>
void AppendNumber(std::string& out, N value) {
  char digits[32];
  // to_chars writes no terminating null, so the end pointer sets the length; it also ignores the
  // locale, which keeps the decimal point a dot.
  const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  out.append(digits, end);
}
}  // namespace

void AppendAnalyticsLine(std::string& out, std::string_view name, const std::vector<AnalyticsParam>& params) {
  out += "{\"name\": ";
  AppendQuoted(out, name);
  out += ", \"params\": {";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ", ";
    AppendQuoted(out, params[i].key);
    out += ": ";
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) {
            AppendQuoted(out, v);
          } else if constexpr (std::is_same_v<V, float>) {
            // Shortest digits that read back as the same float; JSON has no NaN.
            if (v != v || v - v != 0.0f) {
              // Infinities land here too: infinity minus infinity is NaN, which is unequal to 0.
              out += "null";
            } else {
              AppendNumber(out, v);
            }
          } else {
            AppendNumber(out, v);
          }
        },
        params[i].value);
  }
  out += "}}";
}

std::string AnalyticsLine(std::string_view name, const std::vector<AnalyticsParam>& params) {
  std::string line;
  AppendAnalyticsLine(line, name, params);
  return line;
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (out_) std::fclose(out_);
}

void JsonLinesAnalytics::ReportEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  if (reported_.size() < limit_) reported_.push_back({std::string(name), params});
  if (failed_) return;
  if (!out_) {
    // The error code keeps create_directories from throwing on a file system error; if the folder
    // is still missing, fopen fails and is handled below.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Append mode keeps the lines already in the file.
    out_ = std::fopen(file_.string().c_str(), "a");
  }
  line_.clear();
  AppendAnalyticsLine(line_, name, params);
  line_.push_back('\n');
  if (!out_ || std::fwrite(line_.data(), 1, line_.size(), out_) != line_.size() || std::fflush(out_) != 0) {
    failed_ = true;
    Log::Error("Analytics: cannot write '" + file_.string() + "'; events are kept in memory for this run.");
  }
}

}  // namespace platform
