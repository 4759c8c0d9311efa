#include "console/callbacks.h"

#include "tests/console/fixture.h"

void out_putc(char character) {
    list_output += character;
}

void out_puts(std::string_view text) {
    list_output += text;
}

int do_action(word command, const word* parameter) {
    return on_action(command, parameter);
}

void menu_idle() {
    ++idle_calls;
}

void putconf() {
    ++configurations_saved;
}
