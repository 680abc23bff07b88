/*
 * Builds label texts by cutting up the decimal digits of the value, so nothing is rounded.
 */
#include "framework/extensions/int_extension.h"

std::string IntExtension::GetSymbol(Separators separator) {
  switch (separator) {
    case Separators::Point: return ".";
    case Separators::Comma: return ",";
    default: return " ";
  }
}

std::string IntExtension::ToString(int32_t value, Symbols symbol, Separators separator) {
  std::string s = std::to_string(value);
  if (value < 1000) return s;
  int32_t p = value;
  int divisions = 0;
  int32_t remembered;
  // For 1234567 the first pass leaves 1234 and the second 1, with two divisions; the loop ends
  // once the value before dividing was at most 999999.
  do {
    remembered = p;
    p /= 1000;
    ++divisions;
  } while (remembered > 999999);
  const size_t leading = std::to_string(p).size();
  std::string t = s.substr(0, leading);
  t += GetSymbol(separator);
  t += s[leading];
  switch (symbol) {
    // An int32 needs at most three divisions, so the index stays within the three letters.
    case Symbols::TMB: t += TMB[divisions - 1]; break;
    case Symbols::K: t.append(static_cast<size_t>(divisions), 'k'); break;
    default: break;
  }
  return t;
}

std::string IntExtension::ToString(int32_t value, Separators separator) {
  std::string s = std::to_string(value);
  if (value < 1000) return s;
  const std::string mark = GetSymbol(separator);
  // Working from the right keeps the remaining positions valid: 1234567 gets marks at 4, then 1.
  // Stopping at 0 avoids a leading mark for 123456.
  for (auto j = static_cast<std::ptrdiff_t>(s.size()) - 3; j > 0; j -= 3)
    s.insert(static_cast<size_t>(j), mark);
  return s;
}
