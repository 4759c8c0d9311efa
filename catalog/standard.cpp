// The standard edition of the catalogue program, whose limits the utilities share.
#include "catalog/model/edition.h"

#include "catalog/model/settings.h"
#include "catalog/query/quicksort.h"
#include "catalog/storage/sizelimits.h"

constexpr edition_facts edition = {
    .name = "MORVALIS",
    .description = "Standard version for most MS/PC-DOS machines",
    .memory_kind = "(contiguous)",
    .has_extended_layout = false,
    .largest_typed_limit = 0xFFFF,
    .largest_limit = 16384, // indexes have to fit the database file's 15 bits
};

const word LONGEST_COMMENT = 1023;

void choose_default_limits() {
    take_standard_limits();
}

// read_values calls this once the last of standard_limit_words has been read, so the limits follow
// the file even if the rest of it is damaged.
void limits_from_words() {
    take_standard_limits();
}

// Has to run before cfg_values is written, since that table points to standard_limit_words and not
// to the cfg_max settings.
void limits_to_words() {
    standard_limit_words = {static_cast<word>(cfg_max_disks), static_cast<word>(cfg_max_files),
                            static_cast<word>(cfg_max_subdirs)};
}

bool tables_may_fit(std::uint64_t) {
    return true;
}

void sort_selection(int (*compare)(const count_t*, const count_t*)) {
    qsort(sel_list.data(), nsel, compare, fetch_file);
}

menu_item* complete_sorting_menu(std::span<menu_item> rows) {
    return rows.data();
}

bool ready_for_shell() {
    return true;
}
