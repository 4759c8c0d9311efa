#pragma once

#include "console/display.h"
#include "tests/catalog/menusession.h"

// The comment editor on the smallest and on the usual screen, by both methods of writing it.
class EveryScreen : public MenuSession, public testing::WithParamInterface<std::tuple<int, int>> {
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
