// The printer definition file: control strings, and the shape of labels and covers.
#pragma once

#include "platform/heap.h"

#include <array>
#include <string>

enum box_corner { UPPER_LEFT, UPPER_RIGHT, LOWER_LEFT, LOWER_RIGHT };

// The strings hold any bytes, zeros included; the numbers are 0 to 255.
struct printer_definition {
    heap_text label_id;
    std::string prn_init;
    std::string prn_label_init;
    std::string prn_cover_init;
    std::string prn_deinit;

    int label_margin = 0;
    int label_columns = 0;
    int label_width = 0;
    int label_sep = 0;
    int label_length = 0; // from the top of one row of labels to the next
    int label_print_len = 0;

    int cover_margin = 0;
    int cover_width = 0; // with the margin
    int cover_length = 0;
    std::string cover_advance;
    std::string box_side;
    std::string box_top;
    std::array<std::string, 4> box_corners;
};

// Replaced only by a file that was read to its end.
inline printer_definition printdef;
inline bool printdef_loaded = false;

// Asks for the file and reads it; unless `always_ask`, only when none has been read yet. 1 when
// cancelled or failed, else 0.
int read_printdef(bool always_ask);
