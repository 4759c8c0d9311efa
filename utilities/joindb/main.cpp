/*
 * Hands the command line to merge_main; returning from it gives exit status 0.
 */
#include "utilities/utilities.h"

int main(int argc, char** argv) {
    merge_main(arguments_of(argc, argv));
}
