// The keyboard macros: a short text for each of Alt+A to Alt+Z.
#pragma once

#include "console/fixedtext.h"

using macro_text = fixed_text<22>;

inline std::array<macro_text, 26> macro_table;

enum macro_mode { MACROS_INIT, MACROS_EDIT, MACROS_SHOW };

void kbd_macros(int mode);
// Nine lines of three, from the output position.
void show_macros();
