// The frame of the program: start-up, the DOS shell, and the ways it ends.
#pragma once

#include "platform/host.h"

#include <span>

constexpr std::string_view PROGRAM_VERSION = "5.34";

// The system date, read once at start-up.
inline int today_year = 0; // minus 1900
inline int today_month = 0;
inline int today_day = 0;
// As a DOS date.
word today();

// Everything that comes before the main menu. The arguments do not include the program's name.
void start_up(std::span<const std::string_view> arguments);
[[noreturn]] void run_main_menu();

void show_banner();
// Puts the console back as it was found.
void restore_console();
// Returns only when the user decides to stay.
void quit_prog(bool quick);
void dos_shell();

enum break_mode { BREAK_SAVE_AND_OFF, BREAK_OFF, BREAK_AS_FOUND };
void break_state(break_mode mode);
void break_restore();
int cbreak_handler();
