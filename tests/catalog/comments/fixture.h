#pragma once

#include "catalog/menus.h"
#include "console/display.h"
#include "tests/catalog/fixture.h"

class CommentsTest : public CatalogTest {
protected:
    // Types the keys at the main menu, and returns all that was shown until they ran out.
    std::string session(std::string_view keys) {
        shown();
        type(keys);
        run_until_idle([] { menu_run(main_menu, true); });
        return shown();
    }

    static bool at_menu() { return screen().find("Morvalis Main Menu") != std::string::npos; }

    static std::string rows(int first, int last) {
        std::string text;
        for (int index = first; index <= last; ++index)
            text += row(index) + '\n';
        return text;
    }
};

// The comment editor on the smallest and on the usual screen, by both methods of writing it.
class EveryScreen : public CommentsTest, public testing::WithParamInterface<std::tuple<int, int>> {
protected:
    EveryScreen() {
        window.rows = std::get<1>(GetParam());
        set_display(std::get<0>(GetParam()));
        opt_ibm_fkeys = 0;
    }
};

inline const auto every_screen =
    testing::Combine(testing::Values(+SCR_VGA, +SCR_DOS), testing::Values(24, 25));

inline std::string screen_name(const testing::TestParamInfo<std::tuple<int, int>>& test) {
    return (std::get<0>(test.param) == SCR_DOS ? "Dos" : "Direct") +
           std::to_string(std::get<1>(test.param));
}

// Opens the editor on all entries, unsorted.
inline const std::string EDIT_ALL = "c\r\r";
