// What multi-column lists, covers and labels have in common: they are laid out for paper, also on
// the screen, and use the strings of the printer definition. All of it goes to the chosen output.
#pragma once

#include "catalog/model/tables.h"

// Opens the output and readies the printer; false when that fails.
bool start_job(std::string_view init);
// False once the user has stopped the job or the output has failed.
bool job_goes_on();
void end_job(std::string_view deinit);

// Sends a string of the definition as it is. With `draw`, it is drawing code in a PostScript job.
void prn_string(std::string_view bytes, bool draw);

// On the screen, lets the user read what is there unless this many more lines fit below it.
void keep_together(int lines);
// Writes the left margin.
void start_line();
// Ends a line that has something on it.
void end_line();
void print_job_line(std::string_view text);
// An empty line, which is not worth a pause on the screen.
void skip_line();

// The disk's name with its total and free space, `gap` between the two.
std::string space_line(const volrec& disk, std::string_view gap);
// When it was indexed, and how much it holds.
std::string contents_line(const volrec& disk);
