// What the comment editor shows: one entry above, and below it the help or the file viewer.
#pragma once

#include "catalog/model/tables.h"

// The first row of the lower part.
constexpr int PANEL_ROW = 14;

// Each of these rows holds a comment, and the next one a category.
constexpr int COPY_ROW = 5;
constexpr int CURRENT_ROW = 8;
constexpr int NEW_ROW = 11;
constexpr int TEXT_COLUMN = 13;
int text_width();

// Clears the screen and writes the captions.
void addcom_screen();
enum help_panel { HELP_KEYS, HELP_MACROS };
void comment_keys(help_panel panel);
// Leaves the highlight colour selected, in which the routines below are meant to write.
void show_direction(bool forward);

// Names the entry and says where it lies.
void show_entry(const filerec& entry);
void show_text(int row, std::string_view text);
void show_deleted(int row);
