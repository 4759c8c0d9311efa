#pragma once

// How full the catalogue is.
void show_stats();
// How much the current selection holds.
void selected_stats();
