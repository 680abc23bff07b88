#pragma once
// Small string helpers shared by the engine and the game: "{0}"-style
// formatting, substring tests and replacement.

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Replaces "{0}", "{1}", ... with the given arguments. A placeholder without an
// argument, or a brace that is not a placeholder, is copied as it stands.
std::string FormatIndexed(std::string_view format, std::initializer_list<std::string_view> args);

bool Contains(std::string_view text, std::string_view part);
bool StartsWith(std::string_view text, std::string_view prefix);
// Removes every occurrence of `part`.
std::string RemoveAll(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string ToLowerAscii(std::string_view text);

// Parses a whole string of decimal digits with an optional sign; false on
// anything else (empty, spaces, overflow of a 32-bit int).
bool TryParseInt(std::string_view text, int& out);

}  // namespace platform
