// The real terminal. It is taken over (alternate screen, raw input) by the first flush and given
// back by terminal_release, at exit, and on every signal that ends the program.
#pragma once

#include "platform/host.h"

// Shows the emulated screen as it is now.
void terminal_flush();
// The same at a pace that a long operation does not notice.
void terminal_flush_if_due();
void terminal_release();

// Writes past the emulated screen, to a terminal that has been released.
void terminal_print(int fd, std::string_view text);

// As large as any screen when the output is not a terminal. A terminal that changes size says so
// by a signal, which also ends a wait for input.
screen_size terminal_size();

void terminal_bell();
// Passes a byte of DOS console output on to standard output when that is not a terminal.
void terminal_redirect(char byte);

// Asks the terminal to report the mouse or to stop; false when there is no terminal to ask.
bool terminal_report_mouse(bool on);
