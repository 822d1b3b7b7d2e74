/*
 * Keeps one PreferenceStore for the whole process and forwards the static reads, writes, deletes
 * and saves to it. These calls go through Store(), which throws until Open has succeeded and again
 * after Close.
 */
#include "platform/prefs/Prefs.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace bonk {
namespace {

// Built on first use, so the order of static initialisation does not matter; a null pointer means
// closed.
std::unique_ptr<PreferenceStore>& OpenStore() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

void Prefs::Open(std::filesystem::path file) {
  // Built first, so a store that cannot open leaves the current one in place.
  auto store = std::make_unique<PreferenceStore>(std::move(file));
  // The old store is destroyed only here, so reopening the same file briefly holds two connections
  // to it.
  OpenStore() = std::move(store);
}

void Prefs::Close() {
  // References taken earlier from Store() dangle after this; a second Close changes nothing.
  OpenStore().reset();
}

bool Prefs::IsOpen() {
  return OpenStore() != nullptr;
}

PreferenceStore& Prefs::Store() {
  const std::unique_ptr<PreferenceStore>& store = OpenStore();
  if (!store) {
    throw std::logic_error("Prefs used with no preference store open; call Prefs::Open first");
  }
  return *store;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

void Prefs::SetFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}

void Prefs::DeleteAll() {
  Store().DeleteAll();
}

void Prefs::Save() {
  Store().Save();
}

}  // namespace bonk
