// The running program and its children: environment, Ctrl-Break, exit, other programs.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

constexpr int DOS_MAJOR_VERSION = 6;
constexpr int DOS_MINOR_VERSION = 22;

// How a protected-mode program is being run. A DPMI host may page its memory out, as this one does.
constexpr int RUN_UNDER_DPMI = 4;
inline int run_mode = RUN_UNDER_DPMI;

// Null when the variable is not set or is empty.
const char* dos_getenv(const char* name);
void dos_setenv(const char* name, const std::string& value);

// Whether DOS looks for Ctrl-Break at every call. Only remembered: a signal arrives either way.
bool dos_break_checking();
void dos_set_break_checking(bool on);
// SIGINT is this system's Ctrl-Break. The handler runs inside the signal.
void dos_set_break_handler(int (*handler)());
// Takes Ctrl-Break away from DOS for good: it no longer ends the program or reaches a handler.
void bios_take_over_break();

[[noreturn]] void dos_exit(int status);

// Starts a program found along PATH, never through a shell; -1 when it cannot be started. Given an
// `input` descriptor, the program reads that and its own output is discarded.
pid_t start_program(const std::vector<std::string>& arguments, int input = -1);
// True when the program ended with status 0.
bool wait_for(pid_t child);

// Lends the terminal to an interactive program until it ends; false when it cannot be started.
bool dos_run_interactive(const std::string& program);
