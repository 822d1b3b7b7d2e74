/*
 * Provides the components that the scene tests create from JSON. Once RegisterSceneTestComponents
 * has filled a registry, a load can create them by type name, and each Fields method ties JSON
 * keys to the members they fill. HookProbe records its hooks in static state shared by all probes,
 * so tests reset it before they start.
 */
#include "SceneTestComponents.h"

#include <array>

#include "platform/core/World.h"

namespace bonk::test {

// The argument only selects the overload. The names are static, so the returned span stays valid
// after the call.
std::span<const std::string_view> EnumNames(Difficulty) {
  static constexpr std::array<std::string_view, 3> kNames = {"Easy", "Normal", "Hard"};
  return kNames;
}

void Wave::Fields(FieldVisitor& v) {
  v.Field("count", count);
  v.Field("delay", delay);
  v.Field("difficulty", difficulty);
  v.Field("spawn", spawn);
  v.Field("bonus", bonus);
}

void Tuning::Fields(FieldVisitor& v) {
  v.Field("flag", flag);
  v.Field("count", count);
  v.Field("speed", speed);
  v.Field("label", label);
  v.Field("size", size);
  v.Field("offset", offset);
  v.Field("tint", tint);
  v.Field("turn", turn);
  v.Field("ease", ease);
  v.Field("model", model);
  v.Field("difficulty", difficulty);
  v.Field("weights", weights);
  v.Field("switches", switches);
  v.Field("firstWave", firstWave);
  v.Field("waves", waves);
}

void Linker::Fields(FieldVisitor& v) {
  v.Field("object", object);
  v.Field("target", target);
  v.Field("tuning", tuning);
  v.Field("any", any);
  v.Field("route", route);
}

std::vector<std::string> HookProbe::journal;
int HookProbe::objectsAtFirstCreate = -1;
int HookProbe::createdEver = 0;

void HookProbe::Reset() {
  journal.clear();
  objectsAtFirstCreate = -1;
  createdEver = 0;
}

void HookProbe::Fields(FieldVisitor& v) {
  v.Field("watched", watched);
}

void HookProbe::OnCreate() {
  // The value -1 means no probe was created since the last reset, so only the first one stores the
  // count.
  if (objectsAtFirstCreate < 0) {
    objectsAtFirstCreate = static_cast<int>(world().Objects().size());
  }
  // Stored during the hook, because a later check could not tell when the reference was set.
  watchedWasSet = static_cast<bool>(watched);
  ++createdEver;
  journal.push_back("create:" + gameObject().Name());
}

void HookProbe::OnEnable() {
  journal.push_back("enable:" + gameObject().Name());
}

void HookProbe::OnDisable() {
  journal.push_back("disable:" + gameObject().Name());
}

void HookProbe::OnFirstFrame() {
  journal.push_back("first:" + gameObject().Name());
}

void HookProbe::OnDestroy() {
  journal.push_back("destroy:" + gameObject().Name());
}

void RegisterSceneTestComponents(ComponentRegistry& registry) {
  registry.Register<Tuning>("Tuning");
  registry.Register<Linker>("Linker");
  registry.Register<HookProbe>("HookProbe");
}

}  // namespace bonk::test
