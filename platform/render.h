// Turns the emulated screen into the escape sequences that bring a real terminal up to date.
#pragma once

#include "platform/video.h"

#include <optional>
#include <vector>

class screen_renderer {
public:
    // What to send to a terminal of this size; nothing when nothing has changed.
    std::string update(screen_size terminal);
    // The terminal's contents are no longer known; the next update draws everything.
    void forget() { terminal_ = {}; }

private:
    void move_to(screen_position position);
    void select(unsigned attribute);
    void draw_row(int row, std::span<const screen_cell> cells);

    screen_size terminal_{};
    screen_size screen_{};
    std::vector<screen_cell> shown_; // the terminal's rows, as wide as the screen
    std::optional<screen_position> cursor_;
    std::optional<unsigned> attribute_;
    std::string out_;
};
