// Building and reading catalogues for tests, benchmarks and fuzzers.
#pragma once

#include "catalog/model/tables.h"

#include <vector>

// The program as it is after start-up with no files of its own, but without the questions.
void start_quietly();
// Empties the catalogue and gives the tables these sizes, however large.
void size_tables(count_t files, count_t subdirs, count_t disks);

constexpr word dos_date(int year, int month, int day) {
    return static_cast<word>((year - 1980) << 9 | month << 5 | day);
}

constexpr word dos_time(int hour, int minute, int second) {
    return static_cast<word>(hour << 11 | minute << 5 | second / 2);
}

struct file_details {
    std::uint32_t size = 100;
    word date = dos_date(1994, 10, 9);
    word time = dos_time(8, 5, 6);
    std::string comment{};
    std::string category{};
};

// Entries go to the disk, directory and archive that were added last.
volrec& add_disk(std::string_view name);
void add_subdir(std::string_view path);
filerec& add_file(std::string_view name, const file_details& details = {});
filerec& add_member(std::string_view name, const file_details& details = {});
filerec& add_id(std::string_view comment = {});

// Such as "DISK:\DIR:TOOLS.ZIP/NAME.EXT =comment #category".
std::string describe(count_t index);
std::vector<std::string> describe_entries();
// "NAME.EXT" of every selected entry, with a blank between them.
std::string selected_names();
// Empty when every index of the catalogue points inside its table.
std::string catalog_faults();
