// Size limits that only memory bounds.
#include "catalog/model/edition.h"

#include "catalog/model/settings.h"
#include "catalog/storage/sizelimits.h"

namespace {

constexpr std::uint32_t PLENTY_OF_MEMORY = 600000;

// In the order of their words.
constexpr std::array limits = {&cfg_max_disks, &cfg_max_files, &cfg_max_subdirs};

} // namespace

void choose_default_limits() {
    const bool plenty = free_memory() > PLENTY_OF_MEMORY;
    cfg_max_files = plenty ? 10000 : 1000;
    cfg_max_disks = plenty ? 500 : 100;
    cfg_max_subdirs = plenty ? 800 : 200;
}

void limits_from_words() {
    for (std::size_t i = 0; i < limits.size(); ++i)
        *limits[i] = count_t{extended_limit_words[2 * i + 1]} << 16 | extended_limit_words[2 * i];
    // This edition has never saved the file.
    if (cfg_max_subdirs == 0)
        take_standard_limits();
}

void limits_to_words() {
    for (std::size_t i = 0; i < limits.size(); ++i) {
        extended_limit_words[2 * i] = static_cast<word>(*limits[i]);
        extended_limit_words[2 * i + 1] = static_cast<word>(*limits[i] >> 16);
    }
}

// The host may grant more than it has, and end the program when the tables are cleared. This also
// keeps every index clear of the flag in its top bit.
bool tables_may_fit(std::uint64_t bytes) {
    return bytes <= free_memory();
}
