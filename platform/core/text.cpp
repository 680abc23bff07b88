/*
 * Byte-wise string helpers that build their results in a new string, scanning the input once from
 * left to right, so that inserted text is not searched again.
 */
#include "platform/core/text.h"

#include <charconv>
#include <limits>

namespace platform {

// For "{1}-{x}" with arguments "a" and "b", "{1}" parses as index 1 and gives "b", while "{x}"
// fails to parse and is copied character by character: "b-{x}".
std::string FormatIndexed(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{') {
      size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = format.substr(i + 1, close - i - 1);
        int index = 0;
        // TryParseInt accepts a sign, so forms like "{+1}" are ruled out separately and stay
        // literal.
        if (TryParseInt(digits, index) && index >= 0 && static_cast<size_t>(index) < args.size() &&
            digits.front() != '-' && digits.front() != '+') {
          out.append(*(args.begin() + index));
          i = close;
          continue;
        }
      }
    }
    out.push_back(c);
  }
  return out;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

std::string RemoveAll(std::string_view text, std::string_view part) {
  return ReplaceAll(text, part, {});
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern matches everywhere without moving pos forward, and the loop below would not
  // end.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // Continues after the whole match, so matches do not overlap: replacing "aa" by "b" in "aaa"
    // gives "ba".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool TryParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars takes a minus sign but no plus sign.
  if (*begin == '+') ++begin;
  if (begin == end) return false;
  long long value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return false;
  // Parsed in a wider type first, so 2147483648 is read and then rejected. On failure `out` keeps
  // its old value.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace platform
