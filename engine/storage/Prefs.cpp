#include "engine/storage/Prefs.h"

#include "engine/core/Log.h"

namespace roll {
namespace {

// Borrowed, not owned; null selects `Fallback`.
KeyValueStore* gCurrent = nullptr;

// The local static is built on the first call and kept until the process exits, so values written
// to it are still there after switching to another store and back.
KeyValueStore& Fallback() {
  static std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  ROLL_ASSERT(store != nullptr, "no in-memory store could be opened");
  return *store;
}

}  // namespace

void Prefs::Use(KeyValueStore* store) { gCurrent = store; }

KeyValueStore& Prefs::Current() { return gCurrent ? *gCurrent : Fallback(); }

bool Prefs::Persistent() { return gCurrent && !gCurrent->File().empty(); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
std::int64_t Prefs::GetInt64(std::string_view key, std::int64_t defaultValue) {
  return Current().GetInt64(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Current().GetString(key, defaultValue);
}

bool Prefs::SetInt(std::string_view key, int value) { return Current().SetInt(key, value); }
bool Prefs::SetInt64(std::string_view key, std::int64_t value) { return Current().SetInt64(key, value); }
bool Prefs::SetFloat(std::string_view key, float value) { return Current().SetFloat(key, value); }
bool Prefs::SetString(std::string_view key, std::string_view value) { return Current().SetString(key, value); }

bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
bool Prefs::DeleteKey(std::string_view key) { return Current().DeleteKey(key); }
bool Prefs::DeleteAll() { return Current().DeleteAll(); }
bool Prefs::Transaction(const std::function<bool()>& writes) { return Current().Transaction(writes); }

}  // namespace roll
