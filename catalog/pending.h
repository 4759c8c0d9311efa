// Commands that have their place in the menus but are not written yet. Each says so when it is
// called; whoever writes one removes it from here.
#pragma once

// 0 full list, 1 quick list, 2 the names that occur more than once.
void vollist(int mode);
void quick_vollist();
void multi_column(int kind);
void dub_menu();
void print_labels();
int read_printdef(int always_ask);
