#pragma once
// The preferences store: 32-bit integers, floats and strings by key, kept in
// an SQLite file (WAL journal, bound parameters only).
//
// The file is opened and read whole at first use; every set is written
// through at once. A file that cannot be opened or fails its integrity check
// is moved aside (never overwritten) with a log line and the store starts
// empty; if even a new file cannot be made, the store keeps values in memory
// for the run and logs why. No call ever throws.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreferencesStore {
 public:
  explicit PreferencesStore(std::filesystem::path file);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // A stored value of another kind reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  bool HasKey(std::string_view key);

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& File() const { return file_; }
  // Where a damaged file was moved at open, empty if none was.
  const std::filesystem::path& MovedAside() const { return movedAside_; }
  // False when values only live in memory (the file could not be used).
  bool IsPersistent();

 private:
  using Value = std::variant<int, float, std::string>;
  void EnsureLoaded();
  bool OpenAndLoad();
  void Close();
  void MoveAside();
  void Write(std::string_view key, const Value& value);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  std::map<std::string, Value, std::less<>> values_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool loaded_ = false;
};

// The running engine's store.
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
};

}  // namespace platform
