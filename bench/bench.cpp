#include "bench/bench.h"

#include "tests/support/catalog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

double best_time(const std::function<void()>& work, const std::function<void()>& prepare) {
    using clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> best = std::chrono::hours(1);
    for (int run = 0; run < 7; ++run) {
        prepare();
        const auto start = clock::now();
        work();
        best = std::min<decltype(best)>(best, clock::now() - start);
    }
    return best.count();
}

double command_time(const std::string& command) {
    const auto time = [](const std::string& line) {
        return best_time([&] { expect(run_command(line).status == 0, line.c_str()); });
    };
    return time(command) - time(":");
}

void report(const char* what, double ms, const char* anchor, double anchor_ms) {
    std::printf("%-44s %8.1f ms   %-16s %8.1f ms   %5.2fx\n", what, ms, anchor, anchor_ms,
                ms / anchor_ms);
}

void expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// With arguments, only the benchmarks they name.
int main(int argc, char** argv) {
    const std::pair<std::string_view, void (*)(test_machine&)> benchmarks[] = {
        {"directory", bench_directory}, {"walk", bench_walk},         {"archives", bench_archives},
        {"pictures", bench_pictures},   {"renderer", bench_renderer}, {"database", bench_database},
        {"sort", bench_sort},           {"listing", bench_listing},   {"import", bench_import},
    };
    const host_services real = host;
    for (const auto& [name, run] : benchmarks) {
        if (argc > 1 && std::find(argv + 1, argv + argc, name) == argv + argc)
            continue;
        test_machine machine;
        // What the program asks at every file has to cost what it really costs.
        host.ticks_ms = real.ticks_ms;
        host.available_memory = real.available_memory;
        size_tables(2, 2, 1);
        start_quietly();
        run(machine);
    }
}
