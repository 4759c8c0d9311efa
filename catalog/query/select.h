// Choosing the file entries that the listings work on.
#pragma once

#include "catalog/model/tables.h"
#include "console/speclist.h"

// The negative of each of the options 1 to 10 rejects what the option would select.
enum selection_option {
    SEL_ALL = 0,
    SEL_NAMES,
    SEL_SUBDIR,
    SEL_DISK,
    SEL_FROM_NAME,
    SEL_FROM_EXT,
    SEL_FROM_SUBDIR,
    SEL_FROM_DISK,
    SEL_FROM_DISK_NUMBER,
    SEL_COMMENT,
    SEL_CATEGORY,
    SEL_DATES,
    SEL_SIZES,
    SEL_NO_EXCEPTIONS,
    SEL_NO_MEMBERS,
    SEL_ARCHIVES,
    SEL_ARCHIVE_NAME,
    SEL_SEARCH,
    SEL_FROM_PREVIOUS,
    SEL_ADD_TO_PREVIOUS,
};

// The options in the order they were typed; they stay between commands.
inline std::array<int, 31> sel_opts{};
inline int nsel_opts = 0;

inline spec_node* sel_specs = nullptr;
inline spec_node* rej_specs = nullptr;

// SEL_SUBDIR applies to backup_disk only.
inline bool backup_check = false;
inline bool skip_id_entries = false;

// A search string, stored as the pattern "*TEXT".
struct zip_node {
    heap_text text;
    zip_node* next = nullptr;
};
inline zip_node* zip_list = nullptr;

enum selection_mode { SELECT_WITH_DIALOG, SELECT_OPTIONS_SET };

// Asks for the options' values and fills sel_list. 1 when cancelled or nothing matched, else 0.
int select_files(selection_mode mode);
void apply_selection();
// 0 when the entry passes, 1 when it is rejected.
int sel_match(count_t index);

// Reads an upper-case text, none for an empty answer. With `pad`, a text without '*' is filled with
// blanks like a disk name. 1 for Esc, else 0.
int get_selstr(std::string_view prompt, int width, bool pad, heap_text& out);
// Null after Esc, and when no string was given.
zip_node* get_zip();
void free_ziplist(zip_node*& list);
