// The full-screen editor for comments and categories.
#pragma once

enum comment_mode {
    COMMENT_ASK,      // the user selects and sorts the entries first
    COMMENT_SELECTED, // those in sel_list, as they stand
};

void addcom(int mode);
