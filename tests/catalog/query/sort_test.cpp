/*
 * Checks the order in which sort_options leaves the selection, how disks compare, and a qsort
 * whose comparison takes count_t pointers. The catalogue tests go through sorted(), which refills
 * sel_list in catalogue order before each sort. The qsort tests need no catalogue: they sort
 * indexes into the shared vector values, which has to be filled first, and then compare the
 * outcome with a model or count the comparisons.
 */
#include "catalog/query/sort.h"
#include "tests/catalog/fixture.h"

#include <numeric>
#include <random>

namespace {

class Sorting : public CatalogTest {
protected:
    static void select_all() {
        nsel = nfiles;
        std::iota(sel_list.data(), sel_list.data() + nsel, 0);
    }
    std::string sorted(std::string_view keys, sort_mode mode = SORT_ASK) {
        select_all();
        int result = 0;
        messages = run([&] { result = sort_options(mode); }, keys);
        return result == 0 ? selected_names() : "(cancelled)";
    }

    std::string messages;
};

TEST_F(Sorting, EachKeyOrdersBothWays) {
    add_disk("Z 9");
    add_subdir("\\M");
    add_file("B.Z", {.size = 0x80000000, .date = dos_date(2050, 1, 1), .comment = "apple"});
    add_disk("A 3000000000");
    add_subdir("\\Z");
    add_file("C.X", {.size = 5, .time = 1, .comment = "Berry", .category = "b"});
    add_disk("M 10");
    add_file("A.Y", {.size = 1, .category = "A"});
    // The data catches signed and case-sensitive comparisons. Size 0x80000000 is negative as a
    // 32-bit int, and the date in 2050, which is 35873, as a 16-bit one; "Berry" would come before
    // "apple" by character code.
    const std::pair<int, lines> cases[] = {
        {1, {"A.Y", "B.Z", "C.X"}},  {2, {"C.X", "A.Y", "B.Z"}},  {3, {"C.X", "A.Y", "B.Z"}},
        {4, {"B.Z", "A.Y", "C.X"}},  {5, {"A.Y", "B.Z", "C.X"}},  {6, {"A.Y", "C.X", "B.Z"}},
        {7, {"C.X", "A.Y", "B.Z"}},  {8, {"B.Z", "A.Y", "C.X"}},  {9, {"A.Y", "B.Z", "C.X"}},
        {10, {"A.Y", "B.Z", "C.X"}}, {11, {"C.X", "A.Y", "B.Z"}},
    };
    for (const auto& [key, order] : cases) {
        EXPECT_EQ(sorted(std::to_string(key) + '\r'), order[0] + ' ' + order[1] + ' ' + order[2])
            << key;
        EXPECT_EQ(sorted(std::to_string(-key) + '\r'), order[2] + ' ' + order[1] + ' ' + order[0])
            << -key;
    }
    // Enter alone, or a 0 even with a key after it, means no sorting: there is no message, and
    // key_changed has nothing to group by.
    for (const char* keys : {"\r", "0,1\r"}) {
        EXPECT_EQ(sorted(keys), "B.Z C.X A.Y");
        EXPECT_THAT(messages, Not(HasSubstr("Sorting...")));
        EXPECT_FALSE(key_changed(0, 1));
    }
}

TEST_F(Sorting, IdEntriesComeFirstAndArchivesBeforeTheirMembersWhateverTheSign) {
    add_disk("D");
    add_file("M.ZIP");
    add_member("Z.TXT");
    add_member("A.TXT");
    add_file("N.TXT");
    add_file("B.TXT");
    add_id();
    // .ID was added last and still leads every result. Keys 10 and 11 keep A.TXT and Z.TXT right
    // behind M.ZIP; minus signs turn the names round but never put a member before its archive.
    EXPECT_EQ(sorted("-1\r"), ".ID Z.TXT N.TXT M.ZIP B.TXT A.TXT");
    EXPECT_EQ(sorted("10,11,1\r"), ".ID B.TXT M.ZIP A.TXT Z.TXT N.TXT");
    EXPECT_EQ(sorted("-10 -11 -1\r"), ".ID N.TXT M.ZIP Z.TXT A.TXT B.TXT");
}

TEST_F(Sorting, ArchivesThatShareANameSortWithoutLosingAnEntry) {
    for (int disk = 0; disk < 100; ++disk) {
        add_disk("D");
        add_file("M.ZIP");
        for (const char* name : {"A", "Z", "M.ZIP", "K"})
            add_member(name);
    }
    sorted("10,11,1\r");
    // Only completeness is checked: with the 500 entries back in index order, they must read 0 to
    // 499. The member that is also called M.ZIP has the same name as its archive, which makes the
    // comparison delicate.
    std::sort(sel_list.data(), sel_list.data() + nsel);
    for (count_t index = 0; index < nfiles; ++index)
        ASSERT_EQ(sel_list[index], index);
}

TEST_F(Sorting, AStableSortKeepsCatalogueOrderButMakesNoGroups) {
    add_disk("D");
    for (int i = 0; i < 40; ++i)
        add_file(i % 2 ? "A" : "B");
    stable_sort = 1;
    sorted("1\r");
    // Odd indexes are named A, so position 3 must hold 7 and position 21 must hold 2.
    for (count_t position = 0; position < 40; ++position)
        EXPECT_EQ(sel_list[position], position < 20 ? 2 * position + 1 : 2 * (position - 20));
    // Entries 1 and 3 share a name, so the catalogue order that separates them must not count as a
    // change of key.
    EXPECT_FALSE(key_changed(1, 3));
    EXPECT_TRUE(key_changed(1, 2));
    EXPECT_FALSE(key_changed(NO_INDEX, 2));
}

TEST_F(Sorting, ABadListIsAskedForAgain) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,-1\r", "Duplicate sort option 1"},
        {"-12\r", "Illegal sort option -12"},
        {"1,x\r ", "Error, bad sort option x"},
        {"0,1,2,3,4,5,6,7,8,9,10,11,0\r", "Too many sort keys"},
    };
    for (const auto& [keys, message] : cases) {
        EXPECT_EQ(sorted(keys + "{Esc}"s), "(cancelled)");
        EXPECT_THAT(messages, HasSubstr(message));
        EXPECT_EQ(nsort, 0);
    }
    // The first Enter takes the default, whose second 6 is refused as a duplicate; the next one
    // accepts what is left, -6.
    sort_default = "-6,6";
    sorted("\r\r");
    EXPECT_EQ(std::tuple(nsort, sort_keys[0], sort_signs[0]), std::tuple(1, 6, -1));

    sort_default = "";
    // Key 6 is still set, with a minus. Typing 6 is reported as a duplicate, yet the plus sign
    // takes effect, and adding -2 makes the list 6, -2.
    sorted("6\r -2\r", SORT_ASK_MORE);
    EXPECT_THAT(messages, AllOf(HasSubstr("Duplicate sort option 6"), HasSubstr("\n6, -2\n")));
    EXPECT_EQ(std::tuple(nsort, sort_signs[0], sort_keys[1], sort_signs[1]),
              std::tuple(2, 1, 2, -1));
}

TEST_F(Sorting, DisksCompareWithoutOverflow) {
    add_disk("B 4000000000").free = 0xF0000000;
    add_disk("A 7").indexed = dos_date(1990, 1, 1);
    add_disk("C 7").free = 2000;
    disk_table[2].indexed = dos_date(2100, 1, 1);
    // Free space and dates run from high to low, names and numbers upwards. Disks 1 and 2 are both
    // numbered 7, and 1 must come first although the input has them the other way round.
    const std::pair<int, std::array<count_t, 3>> cases[] = {{VOL_BY_NAME, {1, 0, 2}},
                                                            {VOL_BY_FREE_SPACE, {0, 2, 1}},
                                                            {VOL_BY_DATE, {2, 0, 1}},
                                                            {VOL_BY_NUMBER, {1, 2, 0}}};
    for (const auto& [order, expected] : cases) {
        std::array<count_t, 3> disks = {2, 1, 0};
        vol_sort = order;
        qsort(disks.data(), 3, vol_compare);
        EXPECT_EQ(disks, expected) << order;
    }
}

std::vector<int> values;

int by_value(const count_t* a, const count_t* b) {
    // The subtraction cannot overflow, because the tests fill values with numbers from 0 to 99999
    // only.
    return values[*a] - values[*b];
}

// The order in which equal elements come out shows in listings, so it is pinned by this model.
void model_partition(std::vector<count_t>& v, int low, int high) {
    // Stretches of six or fewer stay unsorted here, and the caller's stable sort finishes them.
    // With size 0, high is -1 and this returns at once.
    if (high - low < 6)
        return;
    std::swap(v[low], v[low + (high - low) / 2]);
    const int pivot = values[v[low]];
    int j = high;
    for (int i = low + 1; i <= j; std::swap(v[i++], v[j--])) {
        // Both scans stop at a value equal to the pivot, so equal elements do get swapped, and
        // that settles the order of ties.
        while (i < j && values[v[i]] < pivot)
            ++i;
        while (i <= j && pivot < values[v[j]])
            --j;
        if (i >= j)
            break;
    }
    // j has come to rest at the pivot's final place, which is why neither half includes it again.
    std::swap(v[low], v[j]);
    model_partition(v, low, j - 1);
    model_partition(v, j + 1, high);
}

TEST_F(Sorting, TiesComeOutAsInTheReferenceModel) {
    std::mt19937 random(1);
    for (const int size : {0, 1, 2, 6, 7, 8, 13, 100, 1000, 70000}) {
        for (const int distinct : {1, 3, 50, 100000}) {
            values.resize(size);
            std::ranges::generate(values, [&] { return random() % distinct; });
            std::vector<count_t> actual(size);
            std::iota(actual.begin(), actual.end(), 0);
            std::vector<count_t> expected = actual;
            model_partition(expected, 0, size - 1);
            std::ranges::stable_sort(expected, {}, [](count_t index) { return values[index]; });
            std::vector<count_t> hinted = actual;
            qsort(actual.data(), size, by_value);
            ASSERT_EQ(actual, expected) << size << ' ' << distinct;
            // Being told what comes next changes nothing.
            static std::size_t strays = 0;
            // strays is static so that the lambda can reach it without a capture. It counts hints
            // that lie beyond the end of values.
            qsort(hinted.data(), size, by_value,
                  [](count_t index) { strays += index >= values.size(); });
            ASSERT_EQ(hinted, expected) << size << ' ' << distinct;
            ASSERT_EQ(strays, 0u);
        }
    }
}

constexpr int LARGE = 20000;
// Larger than any value that spiteful hands out, so an undecided element compares above all
// decided ones.
constexpr int UNDECIDED = LARGE;
int comparisons = 0;

int counting(const count_t* a, const count_t* b) {
    ++comparisons;
    return by_value(a, b);
}

// Decides the values only as they are asked about, making every pivot the smallest that is left.
int spiteful(const count_t* a, const count_t* b) {
    static int decided = 0;
    static count_t suspect = 0;
    // An element compared again while still undecided is probably the pivot, so it gets the
    // smallest value left. Comparing 5 with 9 first gives 9 the value 0 and makes 5 the suspect;
    // comparing 5 with 3 then gives 5 the value 1, below everything still undecided.
    if (values[*a] == UNDECIDED && values[*b] == UNDECIDED)
        values[*a == suspect ? *a : *b] = decided++;
    for (const count_t index : {*b, *a})
        if (values[index] == UNDECIDED)
            suspect = index;
    return counting(a, b);
}

TEST_F(Sorting, NoOrderOfTheInputMakesItQuadratic) {
    const struct {
        const char* name;
        int (*value)(int index);
        int (*compare)(const count_t*, const count_t*);
        int most_for_each;
    } cases[] = {
        {"a folder and its copy", [](int i) { return i % (LARGE / 2); }, counting, 30},
        {"four copies", [](int i) { return i % (LARGE / 4); }, counting, 30},
        {"up and down", [](int i) { return std::min(i, LARGE - i); }, counting, 30},
        {"made to measure", [](int) { return UNDECIDED; }, spiteful, 150},
    };
    for (const auto& [name, value, compare, most_for_each] : cases) {
        std::vector<count_t> order(LARGE);
        std::iota(order.begin(), order.end(), 0);
        const std::vector<count_t> all = order;
        values.resize(LARGE);
        std::ranges::transform(order, values.begin(), value);
        comparisons = 0;
        qsort(order.data(), LARGE, compare);
        // The division drops the remainder, so a limit of 30 means fewer than 600,000 comparisons.
        // Comparing every pair would take about 10,000 for each element.
        EXPECT_LT(comparisons / LARGE, most_for_each) << name;
        EXPECT_TRUE(std::ranges::is_sorted(order, {}, [](count_t i) { return values[i]; })) << name;
        // A sorted list could still have lost or doubled entries; putting the indexes back in
        // order shows that each is there once.
        std::ranges::sort(order);
        EXPECT_TRUE(order == all) << name;
    }
}

// In a large list, two sorted runs are seen for what they are after two splits, not eight, and
// then merged.
TEST_F(Sorting, ALargeFolderAndItsCopyCostLittleMoreThanMerging) {
    constexpr int COPIES = 2 * 70000;
    std::vector<count_t> order(COPIES);
    std::iota(order.begin(), order.end(), 0);
    values.resize(COPIES);
    for (int i = 0; i < COPIES; ++i)
        values[i] = i % (COPIES / 2);
    comparisons = 0;
    qsort(order.data(), COPIES, counting);
    // Sorting 140,000 such entries from an arbitrary order takes more than 15 comparisons each on
    // average, so staying below that shows that the two runs are made use of.
    EXPECT_LT(comparisons / COPIES, 15);
    EXPECT_TRUE(std::ranges::is_sorted(order, {}, [](count_t i) { return values[i]; }));
}

} // namespace
