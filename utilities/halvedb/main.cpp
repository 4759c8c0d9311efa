/*
 * Passes the command line to split_main; returning from it gives status 0.
 */
#include "utilities/utilities.h"

int main(int argc, char** argv) {
    split_main(arguments_of(argc, argv));
}
