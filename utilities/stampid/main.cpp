/*
 * Hands the command line to stamp_main; returning from it gives exit status 0.
 */
#include "utilities/utilities.h"

int main(int argc, char** argv) {
    stamp_main(arguments_of(argc, argv));
}
