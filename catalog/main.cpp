#include "catalog/startup.h"

#include <algorithm>
#include <vector>

int main(int argc, char** argv) {
    start_up(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
    run_main_menu();
}
