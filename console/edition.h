// Where the two editions of the console library differ. A program links one set of definitions:
// console/standard.cpp, or those in extended/.
//
// Each also defines WORK_BUF_SIZE, cga_ports, scroll_check, put_blanks, put_hilite, dv_pause,
// crit_read and crit_clear, which are declared beside their kin.
#pragma once

#include "platform/host.h"

// Runs before the console is set up.
void prepare_console();

// The program's copy of the captured device error. Only crit_read is sure to be up to date.
inline word crit_code = 0;
// Runs before every capture.
void place_crit_handler();
int crit_handler(int code);

constexpr word captured_code(int dos_code) {
    return (dos_code & 0x7F) + 1;
}

bool snow_suppressed();
// The output position has run off the screen, or is about to.
void scroll_one_row();
// put_text on the screen.
void write_text(std::string_view text);
