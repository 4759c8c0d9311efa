// Keyboard and mouse, as the BIOS, DOS and a mouse driver present them. All three views draw on
// one queue. Standard input that is not a terminal is taken byte by byte, an extended key being 0
// and its scan code; waiting for a key after its end ends the program.
#pragma once

#include "platform/host.h"

// Never waits; cheap enough to call for every file or line of a long operation.
bool bios_key_waiting();
// Waits for a key: a character, or a scan code times 256.
word bios_read_key();
// Waits until a key is waiting, or until a signal comes first: false then, and the terminal may
// have changed size.
bool wait_for_key_or_signal();
// A terminal has no Ctrl-Break key to jump the queue, so ^C serves: when one has been typed, this
// drops it and the keys before it and returns true. Never waits.
bool take_break_key();

// The next byte (an extended key is 0, then its scan code), or -1 when none is waiting.
int dos_poll_char();
// The same, but waits.
int dos_read_char();

// Waits a short while, or until there is input.
void release_time_slice();
// The version of the multitasker the program runs under, 0 for none.
constexpr int multitasker_version() {
    return 0;
}

// Switches the mouse on; false when there is none.
bool mouse_reset();
void mouse_disable();
// Presses of the left (0) or right (1) button since the last call.
int mouse_take_presses(int button);

struct mouse_motion {
    int dx = 0;
    int dy = 0;
};

// Mickeys moved since the last call.
mouse_motion mouse_take_motion();
