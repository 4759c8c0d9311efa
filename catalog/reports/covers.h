// The box around a disk cover, and the header inside it. `width` is that of the text in the box.
#pragma once

#include "catalog/model/tables.h"

// Gives the output channel the page of a cover; false, after saying why, when no cover fits that.
bool set_cover_page();

// Writes the top of the box and the header, and returns the lines that the header takes.
int start_cover(const volrec& disk, std::string_view comment, int width);
// Cuts the text to the width.
void boxed_line(std::string_view text, int width);
// Writes the bottom of the box and moves the paper on.
void end_cover(int width);
