/*
 * Checks the merge sort option: its menu row, its place in the configuration file, the order it
 * gives and what it leaves when memory runs out. Entries have one-letter names and their number as
 * extension, so the sorted list shows whether equal names kept their order.
 */
#include "catalog/query/sort.h"
#include "tests/extended/fixture.h"

namespace {

class MergeSort : public ExtendedTest {
protected:
    // One file for each letter, numbered in its extension.
    static void select(std::string_view letters) {
        size_tables(100, 2, 1);
        add_disk("ONE");
        for (const char letter : letters) {
            add_file(letter + ('.' + std::to_string(nfiles)));
            sel_list[nsel++] = nfiles - 1;
        }
        set_sort_keys(std::array<int, 1>{SORT_NAME});
    }
    std::string sort(std::string_view keys = "") {
        return run([] { sort_options(SORT_KEYS_SET); }, keys);
    }
};

TEST_F(MergeSort, IsSwitchedOnInItsMenuAndTakesTheFirstHalfFirst) {
    at_menu("odm");
    EXPECT_THAT(row(6), HasSubstr("Merge sort (may be faster if paging)          YES"));
    EXPECT_EQ(std::tuple(+opt_merge_sort, +stable_sort), std::tuple(1, 0));
    at_menu("od{End}{Up}{Up} {End}\rr");
    EXPECT_EQ(std::tuple(+opt_merge_sort, +stable_sort), std::tuple(1, 1));
    // With the stable option off again, the order of equal names below is the merge sort's own
    // doing.
    stable_sort = 0;

    for (const auto& [letters, expected] : {
             std::pair{"", ""},
             {"A", "A.0"},
             {"GCEFADB", "A.4 B.6 C.1 D.5 E.2 F.3 G.0"},
             {"AAAAAAAA", "A.0 A.1 A.2 A.3 A.4 A.5 A.6 A.7"}, // one quicksort would mix these
         }) {
        select(letters);
        sort();
        EXPECT_EQ(selected_names(), expected);
    }
    // The list still holds the eight equal names in order, and the sort without merging disturbs
    // them.
    opt_merge_sort = 0;
    sort();
    EXPECT_THAT(selected_names(), Not(StartsWith("A.0 A.1")));
}

// The last of the one-character settings, after the signature, the drives and the 26 macros.
TEST_F(MergeSort, IsTheLastFlagOfTheConfigurationFile) {
    constexpr std::size_t flags_at = 10 + 3 + 26;
    at_menu("odmrs\r");
    // Flag 44 stands at byte 39 + 44 = 83. The merge sort's Y follows at 84, and the zero byte
    // after it shows that no flag comes later.
    EXPECT_EQ(read_file("MORVALIS.CNF").substr(flags_at + 44, 3), "NY"s + '\0');

    // Cleared so that the load has to bring it back.
    opt_merge_sort = 0;
    at_menu("ol\r");
    EXPECT_EQ(opt_merge_sort, 1);
}

TEST_F(MergeSort, WithoutMemoryLeavesTwoSortedHalvesAndSaysSo) {
    opt_merge_sort = 1;
    select("GCEFADB");
    allocations_before_failure = 0;
    EXPECT_THAT(sort(" "),
                HasSubstr("Insufficient memory for merge, sort incomplete - hit any key"));
    // Seven names split into G C E and F A D B. Both parts are sorted, and the list stays complete
    // although they are not merged.
    EXPECT_EQ(selected_names(), "C.1 E.2 G.0 A.4 B.6 D.5 F.3");
}

} // namespace
