/*
 * Answers each of these commands with a message that it is not available, and leaves the catalogue
 * untouched.
 */
#include "catalog/pending.h"

#include "console/messages.h"
#include "console/workbuf.h"

namespace {

void not_available(const char* what) {
    hit_any_key(work_format("%s is not available in this version", what), MSG_QUIET);
}

} // namespace

void vollist(int mode) {
    not_available(mode == 2 ? "The list of duplicate volume names" : "The volume list");
}

void quick_vollist() {
    vollist(1);
}

void multi_column(int) {
    not_available("Multi-column printing");
}

void dub_menu() {
    multi_column(0);
}

void print_labels() {
    not_available("Label printing");
}

// Ignores its argument and returns 1 on each call, after the message.
int read_printdef(int) {
    not_available("The printer definition file");
    return 1;
}
