// The extended edition's handler of device errors keeps the code in a block of its own, from where
// the program has to fetch it.
#include "console/critical.h"

#include "console/edition.h"
#include "platform/conout.h"
#include "platform/heap.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace {

// Stays for the rest of the run.
word* code_word = nullptr;

} // namespace

void place_crit_handler() {
    if (!code_word)
        code_word = heap_new<word>();
    if (code_word)
        return;
    terminal_print(STANDARD_ERROR, "Insufficient DOS memory to install error handler\n");
    dos_exit(1);
}

int crit_handler(int code) {
    *code_word = captured_code(code);
    return CRIT_FAIL;
}

word crit_read() {
    return crit_code = code_word ? *code_word : 0;
}

void crit_clear() {
    if (code_word)
        *code_word = 0;
    crit_code = 0;
}
