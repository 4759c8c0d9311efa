#pragma once

#include "console/paths.h"

// Lets the user walk the directories, starting in that of `name`, and pick a file with the same
// extension, whose path replaces `name`. Sets esc_flag when none was picked.
void selwin(path_name& name);
