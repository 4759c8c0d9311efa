#pragma once

#include "catalog/menus.h"
#include "tests/catalog/fixture.h"

// For commands that are reached the way the user reaches them.
class MenuSession : public CatalogTest {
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
