// The frame of the program: start-up, the DOS shell, and the ways it ends.
#pragma once

#include <span>
#include <string_view>

// Everything that comes before the main menu. The arguments do not include the program's name.
void start_up(std::span<const std::string_view> arguments);
[[noreturn]] void run_main_menu();

void show_banner();
// Returns only when the user decides to stay.
void quit_prog(bool quick);
void dos_shell();
