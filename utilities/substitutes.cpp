// What the shared start-up and the console library refer to, but no utility reaches.
#include "catalog/storage/dbfile.h"
#include "console/callbacks.h"

void getmrv(int) {}

void out_putc(char) {}

void out_puts(std::string_view) {}
