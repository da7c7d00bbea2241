// Time of one fingering's two passes (301 evaluations of the air column and the criteria) on the
// largest bundled example. Built with the project, run by hand:
//   build/release/tests/engine/pass_benchmark
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <memory>

#include "datafile.h"
#include "passes.h"
#include "run.h"

// Every allocation of the process is counted, so the benchmark also shows that a fingering's
// passes allocate nothing.
static std::atomic<long> allocations{0};
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_FingeringPasses(benchmark::State& state) {
  auto m = std::make_unique<vexa::Model>();
  std::ifstream in(std::string(MIBO_SOURCE_DIR) + "/examples/saxophone.dat");
  const vexa::ReadOutcome read = vexa::readInstrument(in, "saxophone.dat", *m);
  if (!read.ok) {
    state.SkipWithError(read.message.c_str());
    return;
  }
  vexa::completeModel(*m);
  std::string message;
  if (!vexa::prepare(*m, "saxophone.dat", message)) {
    state.SkipWithError(message.c_str());
    return;
  }
  auto record = std::make_unique<vexa::FingeringRecord>();
  const int i = 7;
  const long before = allocations;
  for (auto _ : state) {
    vexa::computeFingering(*m, i, *record);
    benchmark::DoNotOptimize(record->res.SCRIT);
  }
  state.counters["allocations_per_pass"] =
      static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FingeringPasses)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
