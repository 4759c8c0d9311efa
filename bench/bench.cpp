/*
 * Runs all the benchmarks, or those named as arguments, and holds the timing, checking and
 * printing they share. best_time keeps the smallest of several runs on either clock, and
 * command_time applies it to a shell command, so that report can set the two figures side by side.
 * Each benchmark gets its own test_machine, with the real timer and memory query put back and
 * small tables, before it runs.
 */
#include "bench/bench.h"

#include "tests/support/catalog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <sys/resource.h>

double elapsed_ms() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

// A child's time is counted once it has ended and been waited for; a reading taken while it still
// runs misses it.
double processor_ms() {
    double ms = 0;
    for (const auto whose : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(whose, &usage);
        for (const timeval& time : {usage.ru_utime, usage.ru_stime})
            ms += time.tv_sec * 1000.0 + time.tv_usec / 1000.0;
    }
    return ms;
}

double best_time(const std::function<void()>& work, const std::function<void()>& prepare,
                 double (*clock)()) {
    // The limit is worked out again before each run. HUGE_VAL gives 3 at first, and a run under
    // 250 ms raises it to 7: 300, 310, 305 stops after three, while 300, 240 goes on to seven.
    double best = HUGE_VAL;
    // Slow work varies less.
    for (int run = 0; run < (best < 250 ? 7 : 3); ++run) {
        prepare();
        const double start = clock();
        work();
        best = std::min(best, clock() - start);
    }
    return best;
}

double command_time(const std::string& command, double (*clock)()) {
    const auto time = [&](const std::string& line) {
        return best_time([&] { expect(run_command(line).status == 0, line.c_str()); }, [] {},
                         clock);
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
    // Answered before any machine or table is set up, so that the process stays small and prints
    // just the three figures its caller parses.
    if (argc == 3 && argv[1] == std::string_view("--measure"))
        return measure_command(argv[2]);
    const std::pair<std::string_view, void (*)(test_machine&)> benchmarks[] = {
        {"directory", bench_directory},
        {"walk", bench_walk},
        {"archives", bench_archives},
        {"pictures", bench_pictures},
        {"renderer", bench_renderer},
        {"database", bench_database},
        {"sort", bench_sort},
        {"listing", bench_listing},
        {"import", bench_import},
        {"reports", bench_reports},
        {"million", bench_million},
        {"deep", bench_deep_tree},
        {"crowded", bench_crowded_folder},
        {"reindex", bench_reindex},
        {"purge", bench_purge},
        {"utilities", bench_utilities},
    };
    // Copied before the first test_machine exists, because two of these services are put back
    // after each machine is built.
    const host_services real = host;
    for (const auto& [name, run] : benchmarks) {
        // A name that matches no benchmark is passed over without a message.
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
