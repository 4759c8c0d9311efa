// The database files that could not be loaded in this run. What they hold is not in the catalogue,
// so a save must not replace them unasked.
#pragma once

#include <string_view>

void set_load_failed(std::string_view name, bool failed);
// However the name is spelled; false for a file that does not exist.
bool load_failed(std::string_view name);
