#pragma once

#include "catalog/menus.h"
#include "tests/catalog/fixture.h"

class ExtendedTest : public CatalogTest {
protected:
    ExtendedTest() { memory = 1 << 30; }

    // Types at the main menu, and returns all that was shown until the keys ran out.
    std::string at_menu(std::string_view keys) {
        return run([] { run_until_idle([] { menu_run(main_menu, true); }); }, keys);
    }
};
