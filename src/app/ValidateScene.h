// Checks a scene file before it ships: loads it the way the game does, tests the limits its data
// must keep (enough spawn points for every level, a coin in every breakable, two characters at
// least, controls bound to operations the game knows...) and runs every validation hook, on
// inactive objects and templates too.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace bonk {

class World;

struct SceneViolation {
  // Object path, component and field: "/AISpawner#AISpawner.levels[3].totalAI".
  std::string where;
  std::string problem;
};

// The limits of the scene data in a loaded world, templates included, read as the file set
// them: nothing here runs a hook or changes a value.
std::vector<SceneViolation> FindSceneViolations(const World& world);

// Loads the file with every component type, with a throwaway saved game so that the player's
// own is never touched, and prints one line per violation to out, then a summary line.
// Returns 0 when the scene is clean, 1 when it is broken or does not load.
int ValidateSceneFile(const std::filesystem::path& file, std::ostream& out);

}  // namespace bonk
