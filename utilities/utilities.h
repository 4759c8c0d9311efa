// The database utilities. Each takes its command line and returns when it has succeeded; every
// other end is an exit with status 1.
#pragma once

#include "console/session.h"

void split_main(argument_list arguments);
void merge_main(argument_list arguments);
void stamp_main(argument_list arguments);
