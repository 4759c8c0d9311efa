// The menu tree.
#pragma once

#include "console/menu.h"

// Element k holds k. Command items point into it for their command and their parameter.
extern const std::array<word, 32> cmd_codes;

extern menu_item main_menu[];
extern menu_item limits_menu[];
