/*
 * Keeps preferences in a map and mirrors changes to an SQLite table. Reads and writes first pass
 * through EnsureLoaded, which opens the file and fills the map once; after that, reads use only
 * the map, while writes also run a statement. The pointers db_, upsert_ and remove_ double as
 * state: when they are null, changes stay in memory. PlayerPrefs forwards its calls to the current
 * engine's store.
 */
#include "platform/core/preferences_store.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {
// Kind column: what the value column holds.
constexpr int kInt = 0;
// The kind numbers are saved in the file, so renumbering them would make existing rows load as the
// wrong type.
constexpr int kFloat = 1;
constexpr int kString = 2;

// For fixed SQL whose result rows are not needed. SQLite allocates the error text, so it has to be
// released with sqlite3_free.
bool Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    sqlite3_free(error);
    return false;
  }
  return true;
}
}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file) : file_(std::move(file)) {}

PreferencesStore::~PreferencesStore() { Close(); }

// Statements are finalized before the connection because sqlite3_close refuses to close while any
// remain. Resetting the pointers makes a second call harmless and tells Write that there is no
// file behind the store.
void PreferencesStore::Close() {
  if (upsert_) sqlite3_finalize(upsert_);
  if (remove_) sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void PreferencesStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before the attempt, so a file that cannot be used is tried once and not again on each
  // call.
  loaded_ = true;
  std::error_code ec;
  // A failure here is not reported separately; the open that follows fails and leads to the same
  // fallback.
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (OpenAndLoad()) return;
  // Damaged or unreadable: keep the file for inspection and start from defaults.
  Close();
  // The load may have failed partway, so the values read up to then are dropped.
  values_.clear();
  // Without a file there is nothing to move, and a second attempt would meet the same obstacle.
  if (std::filesystem::exists(file_, ec)) {
    MoveAside();
    if (OpenAndLoad()) return;
    Close();
    values_.clear();
  }
  Log::Error("Preferences store '" + file_.string() + "' cannot be used; settings last for this run only.");
}

// Returns true only when the values are loaded and both statements are ready. On false it may
// leave db_ or upsert_ set, so the caller must run Close and clear the map.
bool PreferencesStore::OpenAndLoad() {
  if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  // Waits up to a second for a lock held by another connection before an operation fails as busy.
  sqlite3_busy_timeout(db_, 1000);
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
  // A sound database answers with the single row "ok", and a damaged one with rows describing
  // problems. If the step yields no row at all, the && keeps the column from being read.
  bool healthy = sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return false;
  // WAL with NORMAL sync: a write costs no fsync, and a power cut can lose at
  // most the last writes, never the file.
  if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=NORMAL") ||
      !Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "value NOT NULL)")) {
    return false;
  }
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &read, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    if (!key) continue;
    switch (sqlite3_column_int(read, 1)) {
      // SQLite integers have up to 64 bits; the value is narrowed back to the int that Write
      // stored.
      case kInt: values_[key] = static_cast<int>(sqlite3_column_int64(read, 2)); break;
      case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(read, 2)); break;
      case kString: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
        values_[key] = std::string(text ? text : "");
        break;
      }
      default: Log::Warning("Preferences entry '" + std::string(key) + "' has an unknown kind; ignored.");
    }
  }
  sqlite3_finalize(read);
  // The loop also ends on a read error. Anything but SQLITE_DONE means the map may be incomplete,
  // so the load counts as failed.
  if (rc != SQLITE_DONE) return false;
  // Prepared once and reused by each Write. Kind is updated together with the value, so a key can
  // change type, for example from an integer to a string.
  if (sqlite3_prepare_v2(db_, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
    return false;
  }
  return true;
}

void PreferencesStore::MoveAside() {
  std::error_code ec;
  std::filesystem::path target;
  // Takes the first unused number, so earlier damaged copies survive: with .damaged-1 present, the
  // file becomes .damaged-2.
  for (int n = 1;; ++n) {
    target = file_;
    target += ".damaged-" + std::to_string(n);
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(file_, target, ec);
  // Returns with movedAside_ still empty; EnsureLoaded then tries the old file once more before
  // settling for memory.
  if (ec) {
    Log::Error("Preferences store '" + file_.string() + "' is damaged and could not be moved aside: " + ec.message());
    return;
  }
  // The journal files belong to the damaged database; they go with it.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    if (std::filesystem::exists(side, ec)) {
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      std::filesystem::rename(side, sideTarget, ec);
    }
  }
  movedAside_ = target;
  Log::Error("Preferences store '" + file_.string() + "' was damaged; moved to '" + target.string() +
             "' and starting from defaults.");
}

bool PreferencesStore::IsPersistent() {
  // Loads first, because upsert_ is null before the first use even when the file is fine.
  EnsureLoaded();
  return upsert_ != nullptr;
}

void PreferencesStore::Write(std::string_view key, const Value& value) {
  if (!upsert_) return;
  // SQLite rejects new bindings on a statement that is still in progress, so it is reset first.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  // The length is passed because a string_view need not end in a null character. SQLITE_TRANSIENT
  // makes SQLite take its own copy of the text.
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 2, kInt);
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert_, 2, kFloat);
    // Widening a float to double is exact, so narrowing it at load gives back the same number.
    sqlite3_bind_double(upsert_, 3, *f);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_int(upsert_, 2, kString);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  // A failed write is only logged. The map still gets the new value, so this run sees it but the
  // next one will not.
  if (sqlite3_step(upsert_) != SQLITE_DONE) {
    Log::Error("Preferences: writing '" + std::string(key) + "' failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(upsert_);
}

// Kinds are not converted into each other: after SetFloat("k", 3), GetInt("k", 7) returns 7.
int PreferencesStore::GetInt(std::string_view key, int defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

// Ignores the kind, so a key can exist while a getter of another type still returns its default.
bool PreferencesStore::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

void PreferencesStore::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  values_.insert_or_assign(std::string(key), value);
  Write(key, value);
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
  EnsureLoaded();
  values_.insert_or_assign(std::string(key), value);
  Write(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
  EnsureLoaded();
  Value v = std::string(value);
  // Written before the map is updated, because the next line moves the string out of v.
  Write(key, v);
  values_.insert_or_assign(std::string(key), std::move(v));
}

void PreferencesStore::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // The row is deleted even if the map had no such key, which also removes an entry skipped at
  // load for its unknown kind.
  if (!remove_) return;
  sqlite3_reset(remove_);
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(remove_) != SQLITE_DONE) Log::Error("Preferences: deleting '" + std::string(key) + "' failed.");
  sqlite3_reset(remove_);
}

void PreferencesStore::DeleteAll() {
  EnsureLoaded();
  values_.clear();
  // Without a database only the map is cleared, and that is not treated as an error.
  if (db_ && !Exec(db_, "DELETE FROM prefs")) Log::Error("Preferences: clearing the store failed.");
}

int PlayerPrefs::GetInt(std::string_view key, int d) { return Engine::Current().Prefs().GetInt(key, d); }
float PlayerPrefs::GetFloat(std::string_view key, float d) { return Engine::Current().Prefs().GetFloat(key, d); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
  return Engine::Current().Prefs().GetString(key, d);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Engine::Current().Prefs().HasKey(key); }
void PlayerPrefs::SetInt(std::string_view key, int v) { Engine::Current().Prefs().SetInt(key, v); }
void PlayerPrefs::SetFloat(std::string_view key, float v) { Engine::Current().Prefs().SetFloat(key, v); }
void PlayerPrefs::SetString(std::string_view key, std::string_view v) { Engine::Current().Prefs().SetString(key, v); }
void PlayerPrefs::DeleteKey(std::string_view key) { Engine::Current().Prefs().DeleteKey(key); }

}  // namespace platform
