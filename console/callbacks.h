// What the console library needs from the program that links it.
#pragma once

#include "platform/host.h"

// The list output.
void out_putc(char character);
void out_puts(std::string_view text);

// Runs a menu command; `parameter` may be null for a command that takes none.
int do_action(word command, const word* parameter);
// Runs before each key of the main menu.
void menu_idle();
// Saves the configuration file.
void putconf();
