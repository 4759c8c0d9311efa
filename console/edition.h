// Where the two editions of the console library differ. A program links one set of definitions:
// console/standard.cpp, or those in extended/.
//
// Each also defines WORK_BUF_SIZE, cga_ports, scroll_check, put_blanks, put_hilite and dv_pause,
// which are declared beside their kin.
#pragma once

#include <string_view>

// Runs before the console is set up.
void prepare_console();

bool snow_suppressed();
// The output position has run off the screen, or is about to.
void scroll_one_row();
// put_text on the screen.
void write_text(std::string_view text);
