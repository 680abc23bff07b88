/*
 * Keeps one text table per language and resolves keys in the current one. LoadFile passes a file's
 * text to LoadJson, which checks its shape, then fills the tables through TableFor and SetText.
 * Lookups go through current_, which TableFor sets for the first language and SetLanguage moves.
 * Living systems form a linked list headed by g_current, and the static Localization functions
 * forward to that head or fall back to empty results when there is none.
 */
#include "platform/ui/localization.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/text.h"

namespace platform {
namespace {
LocalizationSystem* g_current = nullptr;

void WarnMissingSystem() {
  // Once per run: a bare test host has no tables and would log every label.
  static bool warned = false;
  if (warned) return;
  warned = true;
  Log::Warning("No localization is installed; texts are empty.");
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}
}  // namespace

LocalizationSystem::LocalizationSystem() {
  previous_ = g_current;
  g_current = this;
}

LocalizationSystem::~LocalizationSystem() {
  if (g_current == this) {
    g_current = previous_;
    return;
  }
  // A system may go while a newer one is installed: with A, B and C created in that order,
  // destroying B points C back at A. Otherwise C would later restore a destroyed system.
  for (LocalizationSystem* s = g_current; s; s = s->previous_) {
    if (s->previous_ == this) {
      s->previous_ = previous_;
      return;
    }
  }
}

LocalizationSystem* LocalizationSystem::Current() { return g_current; }

LocalizationSystem::Table& LocalizationSystem::TableFor(std::string_view language) {
  auto it = tables_.find(language);
  if (it != tables_.end()) return it->second;
  order_.emplace_back(language);
  // Map nodes do not move, so current_ and earlier table references stay valid as languages are
  // added.
  Table& table = tables_[std::string(language)];
  // The first language becomes current without raising OnLanguageChange.
  if (language_.empty()) {
    language_ = language;
    current_ = &table;
  }
  return table;
}

void LocalizationSystem::SetText(std::string_view language, std::string_view key, std::string_view text) {
  TableFor(language).insert_or_assign(std::string(key), std::string(text));
}

bool LocalizationSystem::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Localization: '" + file.string() + "' cannot be read.");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadJson(text.str(), file.string());
}

bool LocalizationSystem::LoadJson(std::string_view text, std::string_view origin) {
  using nlohmann::json;
  const std::string where(origin);
  // The parser rejects ill-formed UTF-8, so every text that gets in is valid.
  json doc = json::parse(text, nullptr, false);
  // With exceptions turned off, a parse error comes back as a discarded value.
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Localization: '" + where + "' is not a UTF-8 JSON object; no texts loaded from it.");
    return false;
  }
  auto languages = doc.find("languages");
  auto texts = doc.find("texts");
  if (languages == doc.end() || !languages->is_array() || texts == doc.end() || !texts->is_object()) {
    Log::Error("Localization: '" + where + "' needs \"languages\" (a list) and \"texts\" (an object).");
    return false;
  }
  std::vector<std::string> listed;
  for (const json& code : *languages) {
    if (!code.is_string() || code.get<std::string>().empty()) {
      Log::Error("Localization: a language code in '" + where + "' is not a non-empty text; ignored.");
      continue;
    }
    listed.push_back(code.get<std::string>());
  }
  if (listed.empty()) {
    Log::Error("Localization: '" + where + "' lists no languages.");
    return false;
  }
  // No table was changed before this point, so a false return leaves them as they were. Creating
  // all listed tables first fixes the language order and lets SetLanguage choose a language that
  // has no texts yet.
  for (const std::string& code : listed) TableFor(code);

  for (const auto& [key, entry] : texts->items()) {
    if (!entry.is_object()) {
      Log::Error("Localization: key '" + key + "' in '" + where + "' is not an object of texts; ignored.");
      continue;
    }
    for (const std::string& code : listed) {
      auto t = entry.find(code);
      if (t == entry.end()) {
        Log::Warning("Localization: key '" + key + "' has no '" + code + "' text in '" + where + "'.");
      } else if (!t->is_string()) {
        Log::Error("Localization: the '" + code + "' text of key '" + key + "' in '" + where +
                   "' is not a text; ignored.");
      } else {
        SetText(code, key, t->get<std::string>());
      }
    }
    // This second pass only reports languages outside the list; their texts were not read above.
    for (const auto& [code, value] : entry.items()) {
      bool known = false;
      for (const std::string& l : listed) known = known || l == code;
      if (!known)
        Log::Warning("Localization: key '" + key + "' has a text for the unlisted language '" + code +
                     "' in '" + where + "'; ignored.");
      (void)value;
    }
  }
  return true;
}

bool LocalizationSystem::SetLanguage(std::string_view code) {
  auto it = tables_.find(code);
  if (it == tables_.end()) {
    Log::Warning("Localization: no texts for language '" + std::string(code) + "'; staying with '" + language_ +
                 "'.");
    return false;
  }
  // Choosing the current language again succeeds without raising the event.
  if (language_ == code) return true;
  language_ = it->first;
  current_ = &it->second;
  // Raised after both fields change, so a callback that looks up texts here gets the new language.
  OnLanguageChange.Invoke(language_);
  return true;
}

const std::string* LocalizationSystem::TryGet(std::string_view key) const {
  if (!current_) return nullptr;
  auto it = current_->find(key);
  // The pointer leads into the table, so a later SetText for the same key changes the string it
  // points to.
  return it == current_->end() ? nullptr : &it->second;
}

const std::string& LocalizationSystem::Get(std::string_view key) {
  if (const std::string* text = TryGet(key)) return *text;
  // The key is copied into a set, so the returned reference does not depend on the caller's view,
  // and a set element does not move as others are added. If the text is added later, TryGet finds
  // it before this point.
  auto& seen = missing_[language_];
  auto it = seen.find(key);
  if (it == seen.end()) {
    it = seen.emplace(key).first;
    Log::Warning("Localization: key '" + std::string(key) + "' is missing in language '" + language_ + "'.");
  }
  return *it;
}

std::string LocalizationSystem::Format(std::string_view key, std::initializer_list<std::string_view> args) {
  return FormatIndexed(Get(key), args);
}

const std::string& Localization::Get(std::string_view key) {
  if (LocalizationSystem* s = LocalizationSystem::Current()) return s->Get(key);
  WarnMissingSystem();
  return EmptyText();
}

// Null covers both a missing key and a missing system, and neither is logged.
const std::string* Localization::TryGet(std::string_view key) {
  LocalizationSystem* s = LocalizationSystem::Current();
  return s ? s->TryGet(key) : nullptr;
}

bool Localization::Exists(std::string_view key) { return TryGet(key) != nullptr; }

bool Localization::SetLanguage(std::string_view code) {
  if (LocalizationSystem* s = LocalizationSystem::Current()) return s->SetLanguage(code);
  WarnMissingSystem();
  return false;
}

const std::string& Localization::Language() {
  LocalizationSystem* s = LocalizationSystem::Current();
  return s ? s->Language() : EmptyText();
}

// The views may point into the FormatArg temporaries of Format, which live until this call
// returns; they must not be kept.
std::string Localization::FormatViews(std::string_view key, std::initializer_list<std::string_view> args) {
  return FormatIndexed(Get(key), args);
}

// Works in place on UTF-8 bytes: each changed letter takes the same number of bytes in both cases,
// so the size stays as it is.
std::string Localization::ToLower(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    auto& c = reinterpret_cast<unsigned char&>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<unsigned char>(c - 'A' + 'a');
    } else if (c == 0xD0 && i + 1 < out.size()) {
      // Cyrillic capitals U+0400..U+042F are D0 80..D0 AF.
      auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
      if (next >= 0x90 && next <= 0x9F) {  // А..П -> а..п (D0 B0..BF)
        next = static_cast<unsigned char>(next + 0x20);
      } else if (next >= 0xA0 && next <= 0xAF) {  // Р..Я -> р..я (D1 80..8F)
        // Я is D0 AF: the lead byte becomes D1 and AF - 20 gives 8F, in hexadecimal.
        c = 0xD1;
        next = static_cast<unsigned char>(next - 0x20);
      } else if (next >= 0x80 && next <= 0x8F) {  // Ѐ..Џ, Ё among them -> D1 90..9F
        c = 0xD1;
        next = static_cast<unsigned char>(next + 0x10);
      }
      ++i;
    }
  }
  return out;
}

}  // namespace platform
