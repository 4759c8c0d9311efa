// The three database utilities as a script runs them, on a database of a million entries.
// Times are processor times; memory is each program's own peak.
#include "bench/bench.h"

#include "catalog/storage/dbfile.h"
#include "catalog/storage/dbrecords.h"
#include "tests/support/catalog.h"

#include <cmath>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr count_t ENTRIES = 999999;
constexpr count_t ON_A_DISK = 200;
constexpr int PAGE = 144; // names on the pick screen of 80 by 25

struct child_usage {
    double ms = 0;
    double peak_mb = 0;
};

// Through a fresh copy of this program, since a child forked from here would inherit the
// catalogue's peak as its own.
child_usage measure(const std::string& command) {
    const std::string line = shell_word(fs::read_symlink("/proc/self/exe")) + " --measure " +
                             shell_word("exec " + command);
    const command_result result = run_command(line);
    int status = -1;
    child_usage usage;
    long peak_kb = 0;
    expect(std::sscanf(result.output.c_str(), "%d %lf %ld", &status, &usage.ms, &peak_kb) == 3 &&
               status == 0,
           command.c_str());
    usage.peak_mb = peak_kb / 1024.0;
    return usage;
}

child_usage best_of_three(const std::string& command, const std::function<void()>& prepare) {
    child_usage best{HUGE_VAL, 0};
    for (int run = 0; run < 3; ++run) {
        prepare();
        const child_usage usage = measure(command);
        best.ms = std::min(best.ms, usage.ms);
        best.peak_mb = std::max(best.peak_mb, usage.peak_mb);
    }
    return best;
}

std::string program(const char* path, const char* arguments, const char* keys) {
    return shell_word(path) + ' ' + arguments + " <" + keys + " >/dev/null 2>&1";
}

void remove_all(std::initializer_list<const char*> names) {
    for (const char* name : names)
        fs::remove(name);
}

} // namespace

// Runs `command` through the shell and prints its exit status, processor time and peak memory.
int measure_command(const char* command) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 1;
    double ms = 0;
    for (const timeval& time : {usage.ru_utime, usage.ru_stime})
        ms += time.tv_sec * 1000.0 + time.tv_usec / 1000.0;
    std::printf("%d %.3f %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128, ms,
                usage.ru_maxrss);
    return 0;
}

void bench_utilities(test_machine& machine) {
    fill_catalog(ENTRIES, ON_A_DISK);
    machine.type("\r");
    putdb();
    machine.drop_keys();
    const db_counts counts = {ndisks, nsubdirs, nfiles};
    size_tables(2, 2, 1);
    std::printf("a database of %u disks, %u subdirectories and %u files, %ju bytes\n", counts.disks,
                counts.subdirs, counts.files,
                static_cast<std::uintmax_t>(fs::file_size("MORVALIS.DIR")));

    // halvedb: the names as given, then every other page of the pick screen to the second half.
    std::string keys = "\n\n\n";
    for (count_t top = 0; top < counts.disks; top += PAGE)
        keys += (top / PAGE % 2 ? std::string(PAGE, ' ') : "") + std::string("\0\x51", 2);
    write_file("split.keys", keys + 'w');
    write_file("join.keys", "\n\n");
    write_file("stamp.keys", "\n");

    const child_usage gzip = best_of_three("gzip -1 <MORVALIS.DIR >/dev/null", [] {});
    const child_usage floor = best_of_three("true", [] {});
    const struct {
        const char* what;
        std::string command;
        std::initializer_list<const char*> outputs;
    } runs[] = {
        {"halvedb: split them",
         program(HALVEDB_PROGRAM, "'*' MORVALIS.DIR ONE.DIR TWO.DIR", "split.keys"),
         {"ONE.DIR", "TWO.DIR"}},
        {"joindb: join the halves",
         program(JOINDB_PROGRAM, "'*' ONE.DIR TWO.DIR MERGED.DIR", "join.keys"),
         {"MERGED.DIR"}},
        {"stampid: give them .ID entries",
         program(STAMPID_PROGRAM, "'*' MORVALIS.DIR", "stamp.keys"),
         {"ID-ADDED.DIR"}},
    };
    for (const auto& run : runs) {
        const child_usage usage = best_of_three(run.command, [&] { remove_all(run.outputs); });
        report(run.what, usage.ms, "gzip -1", gzip.ms);
        std::printf("%-44s %8.1f MB at the peak (gzip -1 %.1f MB, an empty program %.1f MB)\n", "",
                    usage.peak_mb, gzip.peak_mb, floor.peak_mb);
    }
    expect(fs::file_size("TWO.DIR") > fs::file_size("MORVALIS.DIR") / 4, "split in two");
    expect(fs::file_size("MERGED.DIR") == fs::file_size("MORVALIS.DIR"), "joined the halves");
    expect(fs::file_size("ID-ADDED.DIR") > fs::file_size("MORVALIS.DIR"), "inserted entries");
}
