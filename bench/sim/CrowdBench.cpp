// Cost of a whole game frame (World::Tick) with a crowd of enemies roaming the arena. Every
// size plays the same stretch of the level: a few settling frames, then one second timed frame by
// frame, so the crowd thins by the same game rules at every size. After the benchmarks it
// prints, for scripts:
//   crowd_100_tick_ms: N
//   crowd_100_alive_start: N   (enemies alive when timing starts and when it ends)
//   crowd_100_alive_end: N
// and the same for every other size; the same again as crowd_hunt_* with every enemy past its
// first roam target, so that all of them look for prey; then the cost of the enemies' target search
// alone, every living enemy of the crowd searching once, through the spawner's grid and by walking
// the whole list:
//   crowd_search_100_grid_ms: N
//   crowd_search_100_scan_ms: N
//   crowd_search_100_dead90_grid_ms: N   (nine in ten of the listed enemies dead: a tenth search)
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CrowdLevel.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "platform/core/LargePageHeap.h"

namespace bonk {
namespace {

constexpr int kSettleFrames = 5;
constexpr int kTimedFrames = 60;
constexpr unsigned kSeed = 1;

struct Figures {
  double tickMilliseconds = 0.0;
  double aliveStart = 0.0;
  double aliveEnd = 0.0;
};

// By figure prefix ("crowd", "crowd_hunt") and crowd size.
std::map<std::pair<std::string, int>, Figures>& Results() {
  static std::map<std::pair<std::string, int>, Figures> results;
  return results;
}

// Milliseconds for a whole crowd to search once, by crowd size, share of dead and way of
// searching.
std::map<std::tuple<int, int, std::string>, double>& SearchResults() {
  static std::map<std::tuple<int, int, std::string>, double> results;
  return results;
}

void TimeFrames(benchmark::State& state, CrowdLevel& level) {
  const int aliveAtStart = level.AliveEnemies();
  for (auto _ : state) {
    level.Tick();
  }
  state.counters["enemies"] = static_cast<double>(state.range(0));
  state.counters["alive_start"] = aliveAtStart;
  state.counters["alive_end"] = level.AliveEnemies();
}

void CrowdTick(benchmark::State& state) {
  CrowdLevel level(static_cast<int>(state.range(0)), kSeed);
  for (int i = 0; i < kSettleFrames; ++i) {
    level.Tick();
  }
  TimeFrames(state, level);
}
BENCHMARK(CrowdTick)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

// The same crowd as it is once everyone has reached a first roam target: every enemy looks for
// prey from the first timed frame on.
void CrowdHunt(benchmark::State& state) {
  CrowdLevel level(static_cast<int>(state.range(0)), kSeed);
  for (int i = 0; i < kSettleFrames; ++i) {
    level.Tick();
  }
  level.EndFirstRoams();
  TimeFrames(state, level);
}
BENCHMARK(CrowdHunt)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

// The searchers: the living ones after every deadPerMille-th of the list is laid flat, as late
// in a level (only the flag: the search reads nothing else of the dead, and they stay listed).
std::vector<AIController*> Searchers(const AISpawner& spawner, int deadPerMille) {
  std::vector<AIController*> searchers;
  const std::size_t listed = spawner.ais.size();
  for (std::size_t i = 0; i < listed; ++i) {
    AIController& enemy = *spawner.ais[i];
    if (static_cast<int>(i * 1000 / listed) < deadPerMille) {
      enemy.alive = false;
    } else {
      searchers.push_back(&enemy);
    }
  }
  return searchers;
}

// Crowd sizes, each whole and with nine in ten dead.
void SearchSizes(benchmark::internal::Benchmark* benchmark) {
  for (const int enemies : {100, 1000, 5000}) {
    benchmark->Args({enemies, 0})->Args({enemies, 900});
  }
}

// One iteration is one frame's worth of searching: the grid filed afresh, then every enemy.
void SearchByGrid(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  CrowdLevel level(enemies, kSeed);
  AISpawner& spawner = level.Spawner();
  const std::vector<AIController*> crowd = Searchers(spawner, static_cast<int>(state.range(1)));
  int found = 0;
  for (auto _ : state) {
    spawner.RefileEnemies();
    for (const AIController* enemy : crowd) {
      found += enemy->FirstEnemyInSight() ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["searchers"] = enemies;
  state.counters["dead_per_mille"] = static_cast<double>(state.range(1));
}
BENCHMARK(SearchByGrid)->Apply(SearchSizes)->Unit(benchmark::kMillisecond);

void SearchByScan(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  CrowdLevel level(enemies, kSeed);
  const std::vector<AIController*> crowd =
      Searchers(level.Spawner(), static_cast<int>(state.range(1)));
  int found = 0;
  for (auto _ : state) {
    for (const AIController* enemy : crowd) {
      found += enemy->FirstEnemyInSightByScan() ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["searchers"] = enemies;
  state.counters["dead_per_mille"] = static_cast<double>(state.range(1));
}
BENCHMARK(SearchByScan)->Apply(SearchSizes)->Unit(benchmark::kMillisecond);

double Milliseconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// Repeated with --benchmark_repetitions, a benchmark's figures are its median run's.
bool StandsForItsBenchmark(const benchmark::BenchmarkReporter::Run& run) {
  if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) {
    return run.aggregate_name == "median";
  }
  return run.repetitions <= 1;
}

// Plain table: the figure lines after it must start at the beginning of a line.
class CrowdReporter : public benchmark::ConsoleReporter {
 public:
  CrowdReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations == 0 || !StandsForItsBenchmark(run)) {
        continue;
      }
      if (const auto enemies = run.counters.find("enemies"); enemies != run.counters.end()) {
        const bool hunt = run.run_name.function_name == "CrowdHunt";
        Results()[{hunt ? "crowd_hunt" : "crowd", static_cast<int>(enemies->second.value)}] =
            Figures{Milliseconds(run), run.counters.at("alive_start").value,
                    run.counters.at("alive_end").value};
      }
      if (const auto searchers = run.counters.find("searchers"); searchers != run.counters.end()) {
        const bool grid = run.run_name.function_name == "SearchByGrid";
        SearchResults()[{static_cast<int>(searchers->second.value),
                         static_cast<int>(run.counters.at("dead_per_mille").value),
                         grid ? "grid" : "scan"}] = Milliseconds(run);
      }
    }
  }
};

}  // namespace
}  // namespace bonk

int main(int argc, char** argv) {
  // The heap as the game sets it up.
  bonk::UseLargePagesForHeap();
  benchmark::Initialize(&argc, argv);
  bonk::CrowdReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [key, figures] : bonk::Results()) {
    const auto& [name, enemies] = key;
    fmt::print("{0}_{1}_tick_ms: {2:.3f}\n{0}_{1}_alive_start: {3}\n{0}_{1}_alive_end: {4}\n", name,
               enemies, figures.tickMilliseconds, figures.aliveStart, figures.aliveEnd);
  }
  for (const auto& [key, milliseconds] : bonk::SearchResults()) {
    const auto& [enemies, deadPerMille, way] = key;
    const std::string dead = deadPerMille > 0 ? fmt::format("_dead{}", deadPerMille / 10) : "";
    fmt::print("crowd_search_{}{}_{}_ms: {:.4f}\n", enemies, dead, way, milliseconds);
  }
  return 0;
}
