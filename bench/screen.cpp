/*
 * Draws the main menu once to learn how many bytes a whole screen takes, then times 1,000 moves of
 * its bar, each painting one item plain and the next with attr_bar.
 */
#include "bench/bench.h"

#include "catalog/menus.h"
#include "console/display.h"

#include <cstdio>

void bench_renderer(test_machine& machine) {
    constexpr int MOVES = 1000;
    test_machine::run_until_idle([] { menu_run(main_menu, false); });
    const std::size_t whole_screen = machine.standard_output.size();

    // move % 12 - 6 runs from -6 to 5, so move 0 is item 8, move 6 is item 2 and move 11 is item
    // 7.
    const auto paint = [](int move, void (*recolor)(int)) {
        // Up and down the left column, through items 2 to 8.
        const menu_item& item = main_menu[2 + std::abs(move % 12 - 6)];
        menu_draw_item(item);
        gotoxy(centre_col + item.place.column, item.place.row);
        recolor(item.label_width());
    };
    const double ms = best_time(
        [&] {
            for (int move = 0; move < MOVES; ++move) {
                paint(move, [](int) {});
                paint(move + 1, attr_bar);
                show_progress();
            }
        },
        [&] { machine.standard_output.clear(); });
    // The output is cleared before each run, so its size is that of the last run alone.
    std::printf("%-44s %8.1f us and %zu bytes a move; the whole screen takes %zu bytes\n",
                "move the menu bar 1,000 times", ms * 1000 / MOVES,
                machine.standard_output.size() / MOVES, whole_screen);
}
