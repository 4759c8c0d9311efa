/*
 * Checks how the console layer splits and joins path names, edits and matches text, and reads and
 * seeks in a stream. The path and text tests mostly run tables of inputs, with names just too long
 * to show where a field is cut. The ConsoleTest cases write a file F and open it in binary mode.
 */
#include "console/lineio.h"
#include "console/paths.h"
#include "console/text.h"
#include "platform/files.h"
#include "tests/console/fixture.h"

namespace {

TEST(PathNames, SplitIntoTheirFields) {
    // Bars part the drive, directory, name and extension. A directory component is cut to 12
    // characters and a name to 8; the extension runs from the first dot for at most 4, so X.TAR.GZ
    // gives X and .TAR. The whole directory holds 63 characters, so 100 slashes lose 37.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\DIR\\SUB\\FILE.TXT", "C:|\\DIR\\SUB\\|FILE|.TXT"},
        {"a/b", "|a/|b|"},
        {"..", "|||.."},
        {"X.TAR.GZ", "||X|.TAR"},
        {"\\ABCDEFGHIJKLMNOP\\VERYLONGNAME", "|\\ABCDEFGHIJKL\\|VERYLONG|"},
        {std::string(100, '/') + "N", '|' + std::string(63, '/') + "|N|"},
        {"", "|||"},
    };
    for (const auto& [path, expected] : cases) {
        path_parts p;
        split_path(path, p);
        EXPECT_EQ(p.drive.c_str() + "|"s + p.directory.c_str() + '|' + p.name.c_str() + '|' +
                      p.extension.c_str(),
                  expected);
    }
}

TEST(PathNames, MergeFieldByFieldAndAreNeverCutIntoAnotherName) {
    EXPECT_EQ(merge_path("B:", "A:\\DATA\\X.DIR"), "B:\\DATA\\X.DIR");
    // A bare dot counts as an extension, so .DIR is not taken over.
    EXPECT_EQ(merge_path("NEW.", "OLD.DIR"), "NEW.");
    EXPECT_EQ(make_path("MY", "C:\\WORK\\", "MORVALIS.CNF")->view(), "C:\\WORK\\MY.CNF");
    EXPECT_EQ(make_path("/a_very_long_directory/catalogue2", "C:\\W\\X.DIR", "")->view(),
              "C:/a_very_long_directory/catalogue2.DIR");
    // With .DIR added these come to 60 and 61 characters; the longer is refused, not shortened.
    EXPECT_TRUE(make_path(std::string(56, 'N'), "", "X.DIR"));
    EXPECT_FALSE(make_path(std::string(57, 'N'), "", "X.DIR"));
    EXPECT_EQ(with_extension("A:\\V1.0\\my.disks.dir", ".BAK"), "A:\\V1.0\\my.disks.BAK");
    EXPECT_EQ(with_extension("A:\\V1.0\\DISKS", ".BAK"), "A:\\V1.0\\DISKS.BAK");
}

TEST(PathNames, SpecsSplitIntoNameAndExtension) {
    // A star that ends a name without a dot is also the extension, even as the ninth character; as
    // the tenth it is lost with the cut. An explicit dot leaves the extension empty.
    const char* const cases[][3] = {
        {"COMMAND.COM", "COMMAND", "COM"},
        {"VERYLONGNAME.TEXT", "VERYLONG", "TEX"},
        {"AB*", "AB*", "*"},
        {"ABCDEFGH*", "ABCDEFGH", "*"},
        {"ABCDEFGHI*", "ABCDEFGH", ""},
        {"*.", "*", ""},
        {"README", "README", ""},
        {"A.B.C", "A", "B.C"},
    };
    for (const auto& c : cases) {
        file_name name;
        file_ext ext;
        split_spec(c[0], name, ext);
        EXPECT_EQ(name.view(), c[1]);
        EXPECT_EQ(ext.view(), c[2]) << c[0];
    }
}

TEST(Text, CountsGetTheConfiguredSeparator) {
    const struct {
        word separator;
        int width;
        std::uint32_t value;
        const char* expected;
    } cases[] = {{1, 8, 16384, "  16,384"},           {2, 0, 16384, "16.384"},
                 {3, 2, 4294967295, "4 294 967 295"}, {1, 0, 123, "123"},
                 {1, 0, 123456, "123,456"},           {0, 6, 16384, " 16384"}};
    for (const auto& c : cases) {
        thousands_sep = c.separator;
        EXPECT_EQ(format_count(c.width, c.value), c.expected);
    }
}

TEST(Text, IsEditedInPlaceWithinItsBounds) {
    const auto edited = [](std::string text, auto edit) {
        text.resize(20);
        edit(text.data());
        return std::string(text.c_str());
    };
    EXPECT_EQ(edited("ABCD", [](char* t) { insert_char(t, 'X', 1, 4); }), "AXBC");
    EXPECT_EQ(edited("AB", [](char* t) { strcatn(5, t, {"CD", "EFG", "H"}); }), "ABCDE");
    EXPECT_EQ(edited(" a\t  ", rtrim), " a\t");
    EXPECT_EQ(edited("a\xFFz\rb\nc", cut_eol), "a z");
    EXPECT_EQ(edited("  a\t\t b    ", squeeze_ws), "a  b  ");
    EXPECT_EQ(edited("\x82 \xE1\xC4z", squeeze_ws), "\x82 \xE1 z");
}

TEST(Text, PatternsMatch) {
    // A question mark may match nothing at the end of the text. A leading star searches anywhere,
    // so *ZIP finds unzipper, but *AB* fails on XABY. Without a leading star, what follows a star
    // is ignored, as in AB*X.
    const struct {
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        {"A??", "arj", true},
        {"A??", "A", true},
        {"A?C", "A", false},
        {"*ZIP", "unzipper", true},
        {"*", "", true},
        {"AB*X", "ABC", true},
        {"*AB*", "XABY", false},
        {"COMMAND", "COMMANDS", false},
        {"COMMANDS", "COMMAND", false},
        {"*A", "", false},
        {"", "", true},
        {"*", nullptr, false},
        {nullptr, "A", false},
        {"*AAB", "aaab", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(match_pattern(c.pattern, c.text), c.expected) << &c - cases;
}

TEST(Text, NumbersInNames) {
    EXPECT_EQ(label_number("DISK 0042B7"), 42u);
    EXPECT_EQ(label_number("NONE"), 0u);
    EXPECT_EQ(label_number("99999999999"), 0xFFFFFFFF);
    EXPECT_EQ(cmp_ignore_digits("ED110", "ED204"), 0);
    EXPECT_LT(cmp_ignore_digits("ED11", "ED204"), 0);
}

TEST_F(ConsoleTest, LinesAreReadWithinTheirBuffer) {
    // The literal is split because the e of "end" would otherwise be read into the hex escape.
    write_file("F", "abcdefg\nx\r\n\xC1\x8A"
                    "end");
    dos_stream file = dos_open("F", stream_mode::binary);
    char line[5];
    EXPECT_STREQ(get_line(line, 5, file), "abcd");
    EXPECT_STREQ(get_line(line, 5, file), "fg");
    EXPECT_STREQ(get_line(line, 5, file), "x\r");
    // With the flag set the top bit is dropped: 0xC1 becomes A, and 0x8A the line feed that ends
    // the line.
    EXPECT_STREQ(get_line(line, 5, file, true), "A");
    // A last line without a line feed returns null, yet its text is left in the buffer.
    EXPECT_EQ(get_line(line, 5, file), nullptr);
    EXPECT_STREQ(line, "end");
}

TEST_F(ConsoleTest, ShortSeeksKeepTheBuffer) {
    write_file("F", "0123456789" + std::string(20000, '-') + "end");
    int reads = 0;
    fault = [&](file_op op, const std::string&) {
        reads += op == file_op::read;
        return 0;
    };
    dos_stream file = dos_open("F", stream_mode::binary);
    const auto byte_at = [&](int offset, int origin) {
        return fseek_fast(file, offset, origin) == 0 ? file.get() : -2;
    };
    EXPECT_EQ(byte_at(1, SEEK_SET), '1');
    // Reading a byte moves on by one: after '1' the position is 2, so +5 reaches 7, and then 8 - 4
    // is 4.
    EXPECT_EQ(byte_at(5, SEEK_CUR), '7');
    EXPECT_EQ(byte_at(-4, SEEK_CUR), '4');
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(byte_at(20005, SEEK_CUR), 'e');
    EXPECT_EQ(byte_at(-1, SEEK_END), 'd');
    EXPECT_EQ(byte_at(-1, SEEK_SET), -2);
    EXPECT_EQ(byte_at(0, 7), -2);
}

} // namespace
