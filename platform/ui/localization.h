#pragma once
// Localization: the UI toolkit's texts, one table per language code ("ENG",
// "RU"), looked up by key in the current language.
//
// LocalizationSystem holds the tables; the host creates one and keeps it for
// the run, and while it lives the static Localization facade reaches it (a
// newer one shadows an older one until it goes). Tables come from one UTF-8
// JSON file (localization.json):
//   {"languages": ["ENG", "RU"],
//    "texts": {"key": {"ENG": "Stage {0}", "RU": "Уровень {0}"}, ...}}
// The first listed language is current until another is chosen.
//
// A key missing in the current language is logged once per key and language,
// and the lookup gives the key itself, so a gap shows on screen instead of a
// blank. Lookups allocate nothing; Format builds one string.

#include <charconv>
#include <concepts>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"

namespace platform {

namespace detail {
// One "{n}" argument as text; numbers are printed into the object itself.
class FormatArg {
 public:
  FormatArg(std::string_view text) : view_(text) {}          // NOLINT(google-explicit-constructor)
  FormatArg(const std::string& text) : view_(text) {}        // NOLINT
  FormatArg(const char* text) : view_(text ? text : "") {}  // NOLINT
  template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, char>)
  FormatArg(N value) {  // NOLINT
    auto [end, ec] = std::to_chars(buffer_, buffer_ + sizeof(buffer_), value);
    view_ = ec == std::errc() ? std::string_view(buffer_, static_cast<size_t>(end - buffer_)) : std::string_view();
  }
  FormatArg(const FormatArg&) = delete;
  FormatArg& operator=(const FormatArg&) = delete;
  std::string_view View() const { return view_; }

 private:
  char buffer_[32] = {};
  std::string_view view_;
};
}  // namespace detail

class LocalizationSystem {
 public:
  LocalizationSystem();
  ~LocalizationSystem();
  LocalizationSystem(const LocalizationSystem&) = delete;
  LocalizationSystem& operator=(const LocalizationSystem&) = delete;

  // The installed system, or null.
  static LocalizationSystem* Current();

  // Reads a table file (format above) and adds its texts; a key already known
  // is replaced. A file that cannot be read or parsed, or is not valid UTF-8,
  // adds nothing and returns false. Bad entries are logged and skipped; a key
  // without a text for one of the listed languages is logged.
  bool LoadFile(const std::filesystem::path& file);
  bool LoadJson(std::string_view text, std::string_view origin = "localization data");
  // Adds one text, and the language if it is new.
  void SetText(std::string_view language, std::string_view key, std::string_view text);

  // Switches the current language. A code without a table is logged and the
  // current language stays; returns whether it switched (or already was).
  bool SetLanguage(std::string_view code);
  // The current language code; empty before any table exists.
  const std::string& Language() const { return language_; }
  // Language codes in the order they were first defined.
  const std::vector<std::string>& Languages() const { return order_; }
  bool HasLanguage(std::string_view code) const { return tables_.find(code) != tables_.end(); }

  // The text for `key` in the current language; a missing key is logged once
  // per key and language and the key itself is returned.
  const std::string& Get(std::string_view key);
  // The text, or null when missing; never logs (for optional texts).
  const std::string* TryGet(std::string_view key) const;
  bool Exists(std::string_view key) const { return TryGet(key) != nullptr; }
  // Get(key) with "{0}", "{1}", ... replaced by the arguments.
  std::string Format(std::string_view key, std::initializer_list<std::string_view> args);

  // Raised with the new code after the current language changed.
  Event<const std::string&> OnLanguageChange;

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  Table& TableFor(std::string_view language);

  std::map<std::string, Table, std::less<>> tables_;
  std::vector<std::string> order_;
  std::string language_;
  const Table* current_ = nullptr;
  // Keys reported missing, per language; Get hands out references into it.
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> missing_;
  LocalizationSystem* previous_ = nullptr;
};

// The game's way to the installed LocalizationSystem. Without one, lookups
// give an empty text and that is logged once.
class Localization {
 public:
  static const std::string& Get(std::string_view key);
  static const std::string* TryGet(std::string_view key);
  static bool Exists(std::string_view key);
  static bool SetLanguage(std::string_view code);
  static const std::string& Language();

  // Format("level_fail", 45), Format("lv", level), Format("record", text)
  template <class... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    return FormatViews(key, {detail::FormatArg(args).View()...});
  }
  static std::string FormatViews(std::string_view key, std::initializer_list<std::string_view> args);

  // Lower case for Latin and Cyrillic letters (the interface's two scripts);
  // everything else is copied as it stands.
  static std::string ToLower(std::string_view text);
};

}  // namespace platform
