// The process-wide preference store, reached statically by game code.
// Used from the main thread only; using it before Open or after Close is a programming error
// and throws std::logic_error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace bonk {

class Prefs {
 public:
  // Replaces the open store, if any, with the store in this file.
  static void Open(std::filesystem::path file);
  static void Close();
  static bool IsOpen();
  static PreferenceStore& Store();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace bonk
