// Converting an older-family program script into C: a script of N statement lines mixing
// expressions, conditions, blocks, aliases and PRINT is translated (no projects are made), to show
// that the time grows with the length of the script and nothing more.
#include "quorvance/merrix/programming/ZRDrimoConverter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Ten lines per round, so that every N is a whole number of rounds.
std::string Script(int64_t lines) {
    std::string text = "PGMTYPE = MAINPGM\nASSIGN SPEED G2 * 2 + 1\n";
    for (int64_t i = 2; i + 10 <= lines; i += 10)
        text += "; round\n"
                "L" +
                std::to_string(i) +
                ":\n"
                "  ACCEL = (G1 + 2) * SPEED / 4 - -G3\n"
                "  IF I1 AND NOT I2 = ON ENABLE ELSE DISABLE\n"
                "  IF I1 ON DH\n"
                "  WHILE G2 < 3\n"
                "  {\n"
                "    G2 = G2 + 1\n"
                "  }\n"
                "  PRINT 1, 2 \"Speed\", G1, 6, 2\n";
    return text + "END\n";
}

void BM_ConvertScript(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_script_converter.qps";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Script(state.range(0));
    for (auto _ : state) {
        ZRDrimoConverter converter(nullptr);
        converter.Convert(path.string());
        if (converter.HasFailed())
            state.SkipWithError("the script did not convert");
        benchmark::DoNotOptimize(converter.GetLog());
    }
    std::filesystem::remove(path);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertScript)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
