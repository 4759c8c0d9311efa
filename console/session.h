// What every program does with the console when it starts and when it ends.
#pragma once

#include <span>
#include <string_view>
#include <vector>

// The command line without the program's own name.
using argument_list = std::span<const std::string_view>;
std::vector<std::string_view> arguments_of(int argc, char** argv);

// Notes whether the input is redirected, chooses the answer to device errors, takes over Ctrl-Break
// checking, and sets up a cleared screen.
void open_console();
// Puts the console back as it was found.
void restore_console();
// Leaves the screen as it is until the clock's seconds have changed twice.
void pause_for_reading();

enum break_mode { BREAK_SAVE_AND_OFF, BREAK_OFF, BREAK_AS_FOUND };
void break_state(break_mode mode);
void break_restore();
int cbreak_handler();
