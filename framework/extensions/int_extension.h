#pragma once
// IntExtension: the short number texts shown on labels.
//
// Abbreviated form, for money, prices, rewards and health: the leading group,
// a separator, the next digit (cut, not rounded) and a magnitude letter:
// 1234 -> "1.2T", 1234567 -> "1.2M" (TMB), "1,2kk" (K), "1.2" (Space).
// Grouped form, for scores: 1234567 -> "1,234,567".
// Values below 1000, negatives included, are plain digits in both forms.
// Results fit the string's inline buffer: formatting does not allocate.

#include <cstdint>
#include <string>

class IntExtension {
 public:
  enum class Symbols : int32_t { K = 0, TMB = 1, Space = 2 };
  enum class Separators : int32_t { Point = 0, Comma = 1, Space = 2 };

  // The letters of the first, second and third division by 1000.
  static constexpr char TMB[3] = {'T', 'M', 'B'};

  static std::string ToString(int32_t value, Symbols symbol, Separators separator);
  static std::string ToString(int32_t value, Separators separator);

 private:
  // "." for Point, "," for Comma, " " for Space and any other value.
  static std::string GetSymbol(Separators separator);
};
