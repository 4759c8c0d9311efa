// Each benchmark prints its own figure beside that of a standard tool doing the same work in the
// same run.
#pragma once

#include "tests/support/machine.h"

// Two clocks. The second counts this process and its children, and minds a busy machine less.
double elapsed_ms();
double processor_ms();

// The best of several runs, in milliseconds. `prepare` runs before each, outside the time.
double best_time(
    const std::function<void()>& work, const std::function<void()>& prepare = [] {},
    double (*clock)() = elapsed_ms);
// The same for a shell command, less the time a shell takes to start and do nothing.
double command_time(const std::string& command, double (*clock)() = elapsed_ms);
void report(const char* what, double ms, const char* anchor, double anchor_ms);
// Ends the program when a benchmark has not done the work it claims to time.
void expect(bool condition, const char* what);
// A catalogue of this many entries with random names, each with a comment.
void fill_catalog(std::uint32_t entries, std::uint32_t on_a_disk = 200);

void bench_directory(test_machine& machine);
void bench_walk(test_machine& machine);
void bench_deep_tree(test_machine& machine);
void bench_crowded_folder(test_machine& machine);
void bench_reindex(test_machine& machine);
void bench_purge(test_machine& machine);
void bench_archives(test_machine& machine);
void bench_pictures(test_machine& machine);
void bench_renderer(test_machine& machine);
void bench_database(test_machine& machine);
void bench_sort(test_machine& machine);
void bench_million(test_machine& machine);
void bench_listing(test_machine& machine);
void bench_reports(test_machine& machine);
void bench_import(test_machine& machine);
void bench_utilities(test_machine& machine);
// For bench_utilities, in a process of its own.
int measure_command(const char* command);
