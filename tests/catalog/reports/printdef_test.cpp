/*
 * Loads printer definitions written as text and checks the bytes and numbers that end up in the
 * global printdef, or the message shown when one is faulty. definition() builds a complete text in
 * which single fields can be replaced, and load_printer() reads it and returns the screen output
 * to compare. The last tests go through the menu instead, where the environment variable MRVPRINT
 * or a typed name leads to the file.
 */
#include "catalog/reports/printdef.h"
#include "console/editor.h"
#include "console/picker.h"
#include "tests/catalog/reports/fixture.h"

namespace {

using PrinterDefinition = ReportTest;

TEST_F(PrinterDefinition, EveryNotationGivesItsBytes) {
    // Numbers may be hexadecimal, octal or decimal, so 0x1b, 033 and 27 give the same byte. Blanks
    // and commas between items vanish, and a backslash at a line end joins the next line. No
    // separator is needed after an escape: in 65\E0x42 the bytes are A, escape and B. A backslash
    // before a digit gives the digit itself, not a number.
    const std::pair<std::string, std::string> cases[] = {
        {"\\E,0x1b 033 ,, 27 \\e", "\33\33\33\33\33"},
        {"\\B\\C\\F\\N\\R\\S\\T\\\\\\7", "\b,\f\n\r \t\\7"},
        {"0 \\ \\,0XFF 255 0", "\0\0\0\xFF\xFF\0"s},
        {"plain text\t\x82", "plaintext\t\x82"},
        {"one\\\n two \\\n\\\nthree", "onetwothree"},
        {"65\\E0x42\\S0103\\T0\\N68\\\n69", "A\33B C\t\0\nDE"s},
        {"0Ua", "\0a"s},
        {"", ""},
        {std::string(50, 'x'), std::string(50, 'x')},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_THAT(load_printer(definition({{"init", value}})), Not(HasSubstr("Error"))) << value;
        EXPECT_EQ(printdef.prn_init, bytes) << value;
        // A later field is checked too, since a value read too far or not far enough would spoil
        // it.
        EXPECT_EQ(printdef.prn_label_init, "[l]") << value;
    }
    // Clearing the top bit turns 0xC1 into 0x41, the letter A.
    opt_strip_high_bit = 1;
    use_printer({{"init", "\xC1"}, {"label width", "200 columns, 999"}, {"label sep", ""}});
    EXPECT_EQ(printdef.prn_init, "A");
    EXPECT_EQ(printdef.label_width, 200);
    EXPECT_EQ(printdef.label_sep, 0);
}

TEST_F(PrinterDefinition, TheLastLineNeedsNoLineEnd) {
    std::string text = with_cr(definition());
    // with_cr() ends the line with two characters, and both have to go.
    text.resize(text.size() - 2);
    for (const std::string& ending : {""s, "\x1A and rubbish"s}) {
        // Cleared so that the second round can't pass on values left from the first.
        printdef = {};
        EXPECT_THAT(load_printer(text + ending), HasSubstr("Configured for Test\n"));
        EXPECT_THAT(printdef.box_corners, ElementsAre("a", "b", "c", "d"));
    }
}

TEST_F(PrinterDefinition, AFaultIsNamedAndLeavesTheEarlierDefinitionWhole) {
    // Two good new values go along with the faulty one; neither may reach printdef.
    const auto with = [](const char* caption, const std::string& value) {
        return definition({{"label id", "new"}, {"init", "new"}, {caption, value}});
    };
    // Builds the expected message, which first shows the characters read up to and including the
    // one that could not be accepted.
    const auto bad = [](const char* scanned, const char* caption) {
        return '\n' + (scanned + "\n\nError interpreting "s) + caption +
               " field from printer config file\n\nError detected after scanning characters shown above";
    };
    // The long number is 2 to the power of 64 plus 65, which would wrap round to a valid 65 if
    // overflow went unnoticed. In 09 the leading zero means octal, where 9 is no digit. The 51
    // characters are one more than the init field accepts in the first test.
    const std::pair<std::string, std::string> cases[] = {
        {"--- no\n", "Unable to find string ---- marking end of comments"},
        {"----\nname\n", "Error reading printer name field"},
        {"----\nname\nx\nid", "Error reading label id field"},
        {with("lower right", "x\\"),
         "Error reading box lower right field from printer config file"},
        {with("deinit", std::string(51, 'x')),
         "Field printer deinit in printer configuration file is too long"},
        {with("top", std::string(71, 'x')),
         "Field box top in printer configuration file is too long"},
        {with("cover width", "256 x"), bad("256", "cover width")},
        {with("side", "a 0x100"), bad("a 0x100", "box side")},
        {with("side", "18446744073709551681"), bad("18446744073709551681", "box side")},
        {with("side", "09 x"), bad("09", "box side")},
        {with("side", "0a1"), bad("0a", "box side")},
        {with("side", "12abc"), bad("12a", "box side")},
        {with("side", "0x1gh"), bad("0x1g", "box side")},
        {with("side", "\\qr"), bad("\\q", "box side")},
    };
    use_printer();
    for (const auto& [text, message] : cases) {
        EXPECT_THAT(load_printer(text), HasSubstr(message));
        EXPECT_EQ(printdef.label_id.view(), "ID");
        EXPECT_EQ(printdef.prn_init, "[i]");
    }
}

TEST_F(PrinterDefinition, IsAskedForUntilOneHasBeenRead) {
    add_disk("ONE");
    add_numbered(1);
    // Escape leaves the definition unread, so the next job asks again and offers the default name.
    EXPECT_THAT(menu("l{Esc}m\r"), HasSubstr("File MRVPRINT.DEF not found"));
    write_file("sub/Mine.def", definition());
    // The extension is added to the name, and sub/Mine.DEF finds the file although it was written
    // as Mine.def.
    setenv("MRVPRINT", "sub/Mine", 1);
    EXPECT_THAT(menu("c\r{Esc}"), HasSubstr("\nsub/Mine.DEF\nConfigured for Test\nHow many"));
    EXPECT_THAT(menu("c{Esc}l{Esc}"), Not(HasSubstr("printer configuration file name")));
}

TEST_F(PrinterDefinition, MayLieDeeperThanTheNameFieldIsWide) {
    // The whole path is 100 characters long, and the screen shows only its last part.
    const std::string path = "/a checkout/" + std::string(70, 'd') + "/printers/deep.def";
    write_file("." + path, definition({{"name", "Deep"}}));
    write_file("near.def", definition({{"name", "Near"}}));
    setenv("MRVPRINT", path.c_str(), 1);
    EXPECT_THAT(menu("e\r"), HasSubstr("\ndeep.def\nConfigured for Deep"));
    file_picker = selwin;
    EXPECT_THAT(menu("e{Tab}{End}\r"),
                AllOf(HasSubstr("file name, TAB popup:\n"), HasSubstr("Configured for Near")));
}

} // namespace
