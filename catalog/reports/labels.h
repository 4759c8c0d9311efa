#pragma once

// Prints a sticky label for each of the disks that the user selects.
void print_labels();
