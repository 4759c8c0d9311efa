/*
 * Checks how settings are read from and written to the configuration file, byte for byte.
 * config_image builds the file item by item, so a test alters one item, loads the bytes and
 * compares the settings or the file that putconf() then writes. Loading fills the same global
 * settings that the menus change, which lets a test press a menu item's keys and look for the one
 * changed place in the saved file. The save failures come from faults set for single file
 * operations.
 */
#include "catalog/menus.h"
#include "catalog/readers/readers.h"
#include "catalog/storage/configfile.h"
#include "console/callbacks.h"
#include "console/display.h"
#include "console/macros.h"
#include "tests/catalog/fixture.h"

#include <set>

namespace {

// The items of the file, to be altered one at a time; as they stand, the defaults on a colour VGA.
struct config_image {
    std::string signature = "MRVCONfig\n";
    std::string drives = "AAA";
    std::string macros = std::string(26, '\n');
    std::string flags = "YNNYYNYNYNNNYNYYNNNNYNYNNYYNYNNYYNNNNNNNNNNNNN";
    std::string readers = "YYYYYYYYYYYYYYYYY";
    std::vector<unsigned> words = {0,  0,  8,      0,  0,  5, 0, 0,  0,  0, 66, 300, 3000, 600,
                                   50, 80, 0xB800, 25, 80, 0, 3, 0,  0,  0, 0,  0,   0,    0,
                                   0,  0,  0,      0,  0,  2, 0, 64, 64, 2, 10, 0};
    std::vector<unsigned> colours = {0, 1, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0, 7, 5, 0};
    std::string exceptions = "COMMAND\nCOM\n";
    std::string texts = "\nA:\n\n\n";

    // The flag and reader lists end at a zero byte. The numbers contain zero bytes themselves, so
    // each is led by a V, and their list ends where a zero stands in place of a V. The 15 colours
    // have neither marks nor an end, hence their number is fixed.
    std::string bytes() const {
        std::string file = signature + drives + macros + flags + '\0' + readers + '\0';
        for (const unsigned value : words)
            file += 'V' + u16(value);
        file += '\0';
        for (const unsigned colour : colours)
            file += u16(colour);
        // Exceptions are pairs of lines, name and extension, and a pair of empty lines ends them.
        // An empty line followed by BAK is thus still an entry.
        return file + exceptions + "\n\n" + texts;
    }
};

class Config : public CatalogTest {
protected:
    std::string load(const std::string& bytes, int expected = 0) {
        write_file("MORVALIS.CNF", bytes);
        return run([&] { EXPECT_EQ(getconf(CONFIG_CURRENT_NAME), expected); }, expected ? " " : "");
    }
    std::string saved() {
        EXPECT_THAT(run(putconf, "\r"), HasSubstr("Configuration file MORVALIS.CNF saved"));
        return read_file("MORVALIS.CNF");
    }

    config_image image;
};

TEST_F(Config, TheDefaultsAreWrittenByteForByte) {
    EXPECT_EQ(saved(), image.bytes());
    // Two entries that pointed to the same variable would make the set smaller than 46 flags plus
    // 40 numbers.
    std::set<word*> distinct(cfg_flags.begin(), cfg_flags.end());
    distinct.insert(cfg_values.begin(), cfg_values.end());
    EXPECT_EQ(distinct.size(), 86u);
}

TEST_F(Config, EverySettingMakesTheRoundTrip) {
    image.drives = "BCZ";
    image.macros = "1234567890123456789012\n" + std::string(24, '\n') + "last \x82\n";
    for (char& flag : image.flags)
        flag = flag == 'Y' ? 'N' : 'Y';
    image.flags[7] = 'M';
    image.flags[29] = 'N'; // the mouse
    image.readers = "NMYNMYNMYNMYNMYNM";
    // The numbers are largely different from the defaults and from each other, so that one read
    // into its neighbour's place shows.
    image.words = {11, 1,  12,     2,  13,  1,  1,   14, 15,    16, 17,    18, 19, 20,
                   21, 22, 0xB000, 43, 132, 23, 24,  3,  65535, 26, 65535, 28, 29, 30,
                   31, 32, 33,     34, 4,   20, 100, 37, 1023,  39, 40,    3};
    image.colours = {3, 2, 1, 0, 1, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2};
    image.exceptions = "ABCDEFGH\nIJK\n\nBAK\nNOEXT\n\n";
    image.texts = std::string(25, 'c') + "\nB:\\" + std::string(63, 'P') + "\n1,2\n-3\n";

    EXPECT_THAT(load(image.bytes()), HasSubstr("Configuration initialized from file MORVALIS.CNF"));
    EXPECT_EQ(saved(), image.bytes());
    // These are worked out from what was loaded: the second drive letter, C, gives the wildcard,
    // and the chosen date style puts the day first.
    EXPECT_EQ(drive2.wildcard.view(), "C:\\*.*");
    EXPECT_EQ(std::tuple(+scr_type, +scr_rows, +scr_cols), std::tuple(+SCR_MDA, 43, 132));
    EXPECT_EQ(date_parts[0], &date_day);
    EXPECT_EQ(normal_attr, 0xBC);
}

// From the menu item to the byte, so that neither two settings nor two items can swap unnoticed.
TEST_F(Config, EachMenuItemChangesItsOwnPlaceInTheFile) {
    // Reloading the defaults undoes what earlier keys changed. run_until_idle() then lets the menu
    // work until the typed keys are used up.
    const auto after = [&](const std::string& keys) {
        load(config_image().bytes());
        type(keys);
        run_until_idle([] { menu_run(main_menu, false); });
        return saved();
    };
    // The keys from the main menu, in file order; none for a setting without an item of its own.
    const lines flags = {"owa",  "au",   "ac",  "owg",  "omp", "ofe",  "owc", "",    "owd",  "ay",
                         "owp",  "ae",   "omf", "omi",  "am",  "omb",  "ofn", "opp", "aq",   "aa",
                         "owe",  "oma",  "ows", "omvw", "omh", "owb",  "owt", "",    "opf",  "omm",
                         "omvm", "omu",  "owv", "ah",   "omk", "omvu", "ak",  "omn", "omvd", "opol",
                         "opod", "opop", "oi4", "oii",  "odt", ""};
    const lines readers = {"oiac", "oiaa", "oial", "oiah", "oias", "oiap", "oiak", "oiaz", "oiao",
                           "oiaj", "oipg", "oiad", "oipb", "oipp", "oipt", "oiay", "oipj"};
    // A number is typed after the keys that end in '='; the other items go on to their next choice.
    const lines words = {
        "ofa=",  "ofi",   "opb=",  "ofm",   "ofc=", "",     "off",  "ofh=",  "ofb=",  "opm=",
        "opl=",  "ozd=",  "ozf=",  "ozs=",  "oms=", "opw=", "",     "omvh=", "omvi=", "ofs=",
        "opt=",  "ofd",   "omva=", "omvx=", "",     "",     "",     "",      "",      "",
        "omvb=", "omvv=", "opn",   "ofx=",  "ofw=", "ozl=", "ozc=", "opoe=", "opos=", "oft"};

    for (std::size_t at = 0; at < flags.size(); ++at) {
        if (flags[at].empty())
            continue;
        image = {};
        image.flags[at] = image.flags[at] == 'Y' ? 'N' : 'Y';
        EXPECT_EQ(after(flags[at]), image.bytes()) << flags[at];
    }
    for (std::size_t at = 0; at < readers.size(); ++at) {
        image = {};
        // The readers stand at Y at first; the next choice is M for those that can be limited to
        // comments and N for the others.
        image.readers[at] = "MMNNNMMMMMNMNNNNN"[at];
        EXPECT_EQ(after(readers[at]), image.bytes()) << readers[at];
    }
    for (std::size_t at = 0; at < words.size(); ++at) {
        std::string keys = words[at];
        if (keys.empty())
            continue;
        image = {};
        // The number typed is one more than the default, so opl= becomes opl67 and Enter. ozl=
        // goes down instead, since its default of 64 is also its maximum.
        const unsigned value = keys == "ozl=" ? --image.words[at] : ++image.words[at];
        if (keys.ends_with('='))
            keys.replace(keys.size() - 1, 1, std::to_string(value) + "\r");
        EXPECT_EQ(after(keys), image.bytes()) << keys;
    }
}

TEST_F(Config, ShorterAndLongerListsRead) {
    // The full lists would set both to 0, so they stay 1 only if lists that stop before their
    // places leave them alone.
    stable_sort = thousands_sep = 1;
    image.signature = "MRVCONfiX\n";
    image.flags.resize(40);
    // The surplus readers have to be skipped up to the zero byte, or the items after them would be
    // read from the wrong place.
    image.readers += "NNM";
    image.words.resize(39);
    image.texts = "end\nA:\n\n\n";
    load(image.bytes());
    EXPECT_EQ(stable_sort + thousands_sep, 2);
    EXPECT_EQ(auto_category.view(), "end");

    image = {};
    image.flags += "YYYY";
    image.words.insert(image.words.end(), {0, 0x0100}); // their zero bytes do not end the list
    load(image.bytes());
    EXPECT_EQ(saved(), config_image().bytes());
}

TEST_F(Config, TheSelfExtractingFlagsAreReadButNeverWritten) {
    // The first of these flags is for ARJ and the third for ZIP, so a lone M leaves ZIP as it was.
    load(image.bytes() + "M");
    EXPECT_EQ(sfx_handlers[SFX_ARJ].enabled, READ_COMMENTS_ONLY);
    EXPECT_EQ(sfx_handlers[SFX_ZIP].enabled, READ_NOTHING);
    load(image.bytes() + "NNY\0"s);
    EXPECT_EQ(sfx_handlers[SFX_ZIP].enabled, READ_ALL);
    EXPECT_EQ(saved(), image.bytes());
}

TEST_F(Config, AFileCutAnywhereIsReportedAndWhatWasReadStays) {
    image.words[10] = 72;
    const std::string whole = image.bytes();
    // The V and the two bytes of the number make 3. From that length on the 72 has been read and
    // stays, although the load fails further on.
    const std::size_t after_paper_length = whole.find("V" + u16(72)) + 3;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        opt_paper_length = 66;
        ASSERT_THAT(load(whole.substr(0, size), 1),
                    HasSubstr("Error reading configuration file MORVALIS.CNF\n"
                              "possibly created by a previous version of MORVALIS? - hit any key"))
            << size;
        EXPECT_EQ(opt_paper_length, size >= after_paper_length ? 72 : 66) << size;
    }
    // The signature in capitals is refused, whereas an X in place of its last letter was accepted
    // above.
    image.signature = "MRVCONFIG\n";
    load(image.bytes(), 1);
}

TEST_F(Config, ValuesOutOfRangeAreClamped) {
    // A small b is taken as B; the zero byte and 0xFF are no drive letters and become A.
    image.drives = "b\0\xFF"s;
    std::ranges::fill(image.words, 0xFFFF);
    std::ranges::fill(image.colours, 0xFFFF);
    image.words[17] = 0;
    image.texts = "\n\n\n\n";
    load(image.bytes());
    // Values too large are cut to their maximum, except that an unknown date style becomes 0; a
    // screen height of 0 is raised to 24.
    EXPECT_THAT((std::vector<int>{arc_delim, text_delim, scr_method, name_style, screen_height,
                                  screen_width, date_style, printer_port, max_wrap, wrap_indent,
                                  max_category, max_comment, thousands_sep}),
                ElementsAre(3, 3, 5, 1, 24, 255, 0, 4, 20, 100, 64, 1023, 3));
    // The first five colours are limited to 3, the others to 7.
    EXPECT_THAT(colors, ElementsAre(3, 3, 3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7));
    EXPECT_EQ((std::string{drive1.letter(), drive2.letter(), label_drive.letter()}), "BAA");
    EXPECT_EQ(start_path.view(), "A:");
}

// The extended edition allows longer comments; this one works with its own longest but must not
// cut the shared setting down for the other.
TEST_F(Config, TheLongestCommentIsKeptAsReadUnlessChangedHere) {
    const std::size_t at = 36;
    // 1100 is used as 1023 but written back as 1100, while 500 is below the limit and is used as
    // it stands.
    for (const word stored : {word{1535}, word{1100}, word{500}}) {
        image = {};
        image.words[at] = stored;
        load(image.bytes());
        EXPECT_EQ(max_comment, std::min(stored, LONGEST_COMMENT)) << stored;
        EXPECT_EQ(saved(), image.bytes()) << stored;
    }
    type("ozc800\r");
    run_until_idle([] { menu_run(main_menu, false); });
    image.words[at] = 800;
    EXPECT_EQ(saved(), image.bytes());
    // The stored value has a limit of its own as well: 2000 becomes 1535.
    image.words[at] = 2000;
    load(image.bytes());
    image.words[at] = 1535;
    EXPECT_EQ(saved(), image.bytes());
}

TEST_F(Config, AFailedSaveLeavesThePreviousFile) {
    const struct {
        file_op op;
        int error;
        const char* message;
    } cases[] = {
        {file_op::create, EROFS, "Can't write, check disk for write protection"},
        {file_op::create, EACCES, "Unable to open MORVALIS.CNF, configuration info not saved"},
        {file_op::write, ENOSPC, "Error writing configuration file"},
        {file_op::sync, EIO, "Error writing configuration file"},
        {file_op::close, EDQUOT, "Error writing configuration file"},
        {file_op::rename, EIO, "Error writing configuration file"},
        // The new file would stand with the mode it was written with, 0600.
        {file_op::set_mode, EPERM, "Error writing configuration file"},
    };
    write_file("MORVALIS.CNF", "previous");
    ASSERT_EQ(chmod("MORVALIS.CNF", 0644), 0);
    for (const auto& c : cases) {
        // Whichever operation fails, the previous file must keep its contents and no temporary
        // file may stay beside it.
        fail(c.op, c.error);
        EXPECT_THAT(run(putconf, "\r "), AllOf(HasSubstr(c.message), Not(HasSubstr("CNF saved"))));
        EXPECT_EQ(read_file("MORVALIS.CNF"), "previous");
        EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.CNF"));
    }
}

TEST_F(Config, AGroupOfReadersFollowsItsFirstRow) {
    const auto enabled = [] {
        std::string text;
        for (const arc_handler& row : arc_handlers)
            text += "NYM"[row.enabled];
        return text;
    };
    // The first row, ARC, stands at comments only, which counts as on, so the whole group goes
    // off. Archives are rows 0 to 9, 11 and 15; the rows that stay at Y are the graphics readers.
    arc_handlers[ROW_ARC].enabled = READ_COMMENTS_ONLY;
    toggle_group(GROUP_ARCHIVES);
    EXPECT_EQ(enabled(), "NNNNNNNNNNYNYYYNY");
    toggle_group(GROUP_GRAPHICS);
    toggle_group(GROUP_ARCHIVES);
    EXPECT_EQ(enabled(), "YYYYYYYYYYNYNNNYN");
    toggle_group(GROUP_SELF_EXTRACTING);
    EXPECT_EQ(sfx_handlers[SFX_ZIP].enabled, READ_ALL);
}

} // namespace
