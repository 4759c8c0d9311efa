// What a terminal sends, as the keys and mouse events of a PC.
#pragma once

#include "platform/host.h"

struct input_event {
    enum { nothing, key, mouse } kind = nothing;
    // Bytes used; 0 when they are only the beginning of something.
    std::size_t length = 0;
    // A character, or a scan code times 256.
    word code = 0;
    // The mouse: its cell, and the button pressed (0 left, 1 right) or -1.
    int row = 0;
    int col = 0;
    int button = -1;
};

// Decodes the front of a non-empty input. With `complete`, no more bytes are on their way, which
// is what tells the Esc key from the start of a sequence.
input_event decode_input(std::string_view bytes, bool complete);

// The letter of an Alt+letter scan code, or 0.
char alt_letter(unsigned scan);
