// Lists of file-name patterns, and their editor. The variable holding a list's head owns it.
#pragma once

#include "console/paths.h"

struct spec_node {
    file_name name;
    file_ext ext;
    spec_node* next = nullptr;

    // Stays in the list, shown as "(deleted)", until the list is packed.
    bool deleted() const { return name.empty() && ext.empty(); }
};

// Edits the list in place, one line after another (which replaces it) or in a grid, and returns
// it. An empty first line returns null and leaves the list as it was. Sets esc_flag on Esc.
spec_node* edit_speclist(spec_node*& list, bool full_screen);
// Clears the screen and draws the grid from the given column of 20 entries on.
void draw_speclist(const spec_node* list, int first_column = 0);

// False when memory is short.
[[nodiscard]] bool append_spec(spec_node*& list, std::string_view name, std::string_view ext);
bool match_list(const spec_node* list, const file_name& name, const file_ext& ext);

int count_list(const spec_node* list);
// Null past the end.
spec_node* find_list(int n, spec_node* list);
void free_list(spec_node*& list);
// These return the new head.
spec_node* pack_list(spec_node* list);
spec_node* realloc_list(spec_node* list);
