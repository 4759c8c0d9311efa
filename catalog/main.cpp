/*
 * Starts up with the command-line arguments, then runs the main menu.
 */
#include "catalog/startup.h"

#include "console/session.h"

int main(int argc, char** argv) {
    start_up(arguments_of(argc, argv));
    run_main_menu();
}
