/*
 * Checks how the limits of the three tables are chosen, typed, stored, loaded and refused. The
 * configuration file holds them twice, as single words from word 11 and as pairs of words from
 * word 24. Tests save the file through the menu, patch one of the two sets and load it again to
 * see which one counts.
 */
#include "catalog/storage/configfile.h"
#include "catalog/storage/sizelimits.h"
#include "tests/extended/fixture.h"

namespace {

using limits = std::array<count_t, 3>;

limits configured() {
    return {cfg_max_files, cfg_max_subdirs, cfg_max_disks};
}

class ExtendedLimits : public ExtendedTest {
protected:
    // Where a word of the configuration file stands, with the 'V' before it.
    static constexpr std::size_t word_offset(int number) { return 104 + 3 * number; }

    static std::string words(std::initializer_list<unsigned> values) {
        std::string bytes;
        for (const unsigned value : values)
            bytes += 'V' + u16(value);
        return bytes;
    }
    static std::string stored(int first, int count) {
        return read_file("MORVALIS.CNF").substr(word_offset(first), 3 * count);
    }
    static void store(int first, const std::string& bytes) {
        // Replaces as many bytes as it puts in, so the rest of the file keeps its place.
        write_file("MORVALIS.CNF",
                   read_file("MORVALIS.CNF").replace(word_offset(first), bytes.size(), bytes));
    }
};

TEST_F(ExtendedLimits, TheDefaultsDependOnFreeMemory) {
    // The larger defaults need more than 600000 bytes; exactly that many still gives the small
    // ones.
    memory = 600000;
    set_defaults();
    EXPECT_EQ(configured(), (limits{1000, 200, 100}));
    memory = 600001;
    set_defaults();
    EXPECT_EQ(configured(), (limits{10000, 800, 500}));
    EXPECT_EQ(set_limits(LIMITS_CHECK), 0);
}

TEST_F(ExtendedLimits, AreAllocatedAsTypedAndHaveWordsOfTheirOwn) {
    EXPECT_THAT(at_menu("ozf131071\rs65536\rd65535\rmrs\r"),
                HasSubstr("         0  files          (131071 max)\n"
                          "         1  subdirectories (65536 max)\n"
                          "         0  disks          (65535 max)\n"
                          "1073741824  bytes of virtual memory remaining.\n"));
    EXPECT_EQ(file_table.size(), 131071u);
    EXPECT_EQ(stored(11, 3), words({300, 3000, 600}));
    // Disks, files, subdirectories, with the low word first: 131071 files are 65535 + 1 * 65536.
    EXPECT_EQ(stored(24, 6), words({65535, 0, 65535, 1, 0, 1}));

    // Other values in the standard words must neither be used by the load nor be lost in the next
    // save.
    store(11, words({7, 65535, 9}));
    set_defaults();
    at_menu("ol\rs\r");
    EXPECT_EQ(configured(), (limits{131071, 65536, 65535}));
    EXPECT_EQ(stored(11, 3), words({7, 65535, 9}));
}

TEST_F(ExtendedLimits, ComeFromTheStandardWordsOfAFileThisEditionNeverSaved) {
    at_menu("os\r");
    store(11, words({7, 40000, 9}));
    // The last pair makes a limit of zero, and then the standard words are taken for all three.
    store(24, words({1, 2, 3, 4, 0, 0}));
    at_menu("ol\rr");
    EXPECT_EQ((limits{max_files, max_subdirs, max_disks}), (limits{40000, 9, 7}));
}

TEST_F(ExtendedLimits, ThatMemoryCannotHoldAreRefusedBeforeAnythingIsAllocated) {
    at_menu("os\r");
    // Words 26 and 27 are the file limit, here 0x80010000 entries.
    store(26, words({0, 0x8001}));
    // A request for a gigabyte or more fails the test, so the refusal has to come before the
    // allocation.
    host.allocate = [](std::size_t bytes) {
        EXPECT_LT(bytes, 1u << 30);
        return bytes < 1u << 30 ? std::malloc(bytes) : nullptr;
    };
    const count_t before = max_files;
    EXPECT_THAT(at_menu("ol\rrn"), HasSubstr("Not enough memory.  Do you want to give up"));
    EXPECT_EQ(max_files, before);
}

} // namespace
