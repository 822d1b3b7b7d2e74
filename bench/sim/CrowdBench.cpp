// Cost of a whole game frame (World::Tick) with a crowd of enemies roaming the arena. Every
// size plays the same stretch of the level: a few settling frames, then one second timed frame by
// frame, so the crowd thins by the same game rules at every size. After the benchmarks it
// prints, for scripts:
//   crowd_100_tick_ms: N
//   crowd_100_alive_start: N   (enemies alive when timing starts and when it ends)
//   crowd_100_alive_end: N
// and the same for every other size.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>

#include "CrowdLevel.h"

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

std::map<int, Figures>& Results() {
  static std::map<int, Figures> results;
  return results;
}

void CrowdTick(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  CrowdLevel level(enemies, kSeed);
  for (int i = 0; i < kSettleFrames; ++i) {
    level.Tick();
  }
  const int aliveAtStart = level.AliveEnemies();
  for (auto _ : state) {
    level.Tick();
  }
  state.counters["enemies"] = enemies;
  state.counters["alive_start"] = aliveAtStart;
  state.counters["alive_end"] = level.AliveEnemies();
}
BENCHMARK(CrowdTick)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

// Plain table: the figure lines after it must start at the beginning of a line.
class CrowdReporter : public benchmark::ConsoleReporter {
 public:
  CrowdReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto enemies = run.counters.find("enemies");
      if (enemies != run.counters.end() && run.iterations > 0) {
        Results()[static_cast<int>(enemies->second.value)] = Figures{
            run.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit),
            run.counters.at("alive_start").value, run.counters.at("alive_end").value};
      }
    }
  }
};

}  // namespace
}  // namespace bonk

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bonk::CrowdReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [enemies, figures] : bonk::Results()) {
    fmt::print("crowd_{0}_tick_ms: {1:.3f}\ncrowd_{0}_alive_start: {2}\ncrowd_{0}_alive_end: {3}\n",
               enemies, figures.tickMilliseconds, figures.aliveStart, figures.aliveEnd);
  }
  return 0;
}
