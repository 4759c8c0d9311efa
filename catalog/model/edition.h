// Where the two editions of the catalogue program differ. A program links one set of definitions:
// catalog/standard.cpp, or those in extended/. Each also defines LONGEST_COMMENT.
#pragma once

#include "catalog/model/tables.h"
#include "console/menu.h"

#include <span>

struct edition_facts {
    const char* name;
    const char* description;  // the banner's second line
    const char* memory_kind;  // in the statistics
    bool has_extended_layout; // of the database file
    count_t largest_typed_limit;
    count_t largest_limit;
};
extern const edition_facts edition;

// Sets the configured size limits for a program that has no configuration file.
void choose_default_limits();
// Between the configured limits and this edition's words of the configuration file.
void limits_from_words();
void limits_to_words();
// Whether it is worth trying to allocate tables of this size.
bool tables_may_fit(std::uint64_t bytes);

// Orders sel_list.
void sort_selection(int (*compare)(const count_t*, const count_t*));
// The menu of sorting options, given the rows that every edition has.
menu_item* complete_sorting_menu(std::span<menu_item> rows);

// False when the user would rather not leave for the DOS shell after all.
bool ready_for_shell();
