/*
 * Drives the import of comments from a text file by typed answers, and checks both the transcript
 * of the session and the texts left in the catalogue. The tests fill the tables, write the list to
 * drive C and answer the questions in the order they come: high bits, format, columns, a common
 * category if no category column was given, replacement and another pass. One answer too many or
 * too few shifts those after it, so the helper also checks that the program is back at the menu.
 */
#include "catalog/query/sort.h"
#include "console/workbuf.h"
#include "tests/catalog/menusession.h"

namespace {

// From the answer about high bits on: fn.ext in the usual columns, replacing, and no other pass.
const std::string USUAL = "\ry\r\r\r\ry\r";

class Import : public MenuSession {
protected:
    // The file name is answered here, so answers begins with the one about high bits. The
    // transcript is returned even if the check fails, because EXPECT does not leave the function.
    std::string import(std::string_view file, const std::string& answers) {
        put('C', "list.txt", file);
        const std::string seen = session("ilist.txt\r" + answers);
        EXPECT_TRUE(at_menu()) << screen();
        return seen;
    }
};

TEST_F(Import, EveryEntryOfThatNameGetsTheComment) {
    add_disk("ONE");
    add_id();
    add_file("README.TXT", {.comment = "old"});
    add_file("README.DOC");
    add_file("MAKEFILE");
    add_disk("TWO");
    add_file("A.ZIP");
    add_member("README.TXT");
    add_member(".A");
    sel_valid = true;
    // The tab after MAKEFILE fills columns 9 to 16, so its comment starts at 19; the blanks from
    // column 14 on are skipped.
    EXPECT_THAT(
        import("readme.txt   Read this first\r\n"
               "short\n"
               "MAKEFILE\t  Builds it\n"
               "ABSENT.EXE   Not catalogued\n"
               ".A           No name\n"
               ".ID          A disk",
               USUAL),
        AllOf(HasSubstr("Beginning lines of comment file (and ruler):\n"
                        "readme.txt   Read this first\nshort\nMAKEFILE          Builds it\n"),
              HasSubstr("A disk\n....+....1....+....2\nIs input format fn.ext (Y/N):"),
              HasSubstr("Enter starting column for filename: 1\n"
                        "Enter starting column for comments (0 if none): 14\n"),
              HasSubstr("\n\n6 input lines\n5 appeared to have a filename and comment\n"
                        "5 comments added to database\n0 categories added to database\n")));
    EXPECT_THAT(describe_entries(),
                ElementsAre("ONE:Root:.ID =A disk", "ONE:Root:README.TXT =Read this first",
                            "ONE:Root:README.DOC", "ONE:Root:MAKEFILE. =Builds it",
                            "TWO:Root:A.ZIP", "TWO:Root:A.ZIP/README.TXT =Read this first",
                            "TWO:Root:A.ZIP/.A =No name"));
    EXPECT_TRUE(db_dirty && !sel_valid);
    EXPECT_EQ(std::tuple(nsel, nsort, sort_keys[0], sort_keys[1]),
              std::tuple(nfiles, 2, +SORT_NAME, +SORT_EXT));
}

// A field ends where the next one starts, even below its own limit: with the category at 7 and the
// comment at 13, TOOLS stops at column 12. Leading blanks are skipped before the limit counts, so
// the category at 20 still gets six letters, CATEGO.
TEST_F(Import, ColumnsAreCutAsDescribed) {
    max_comment = 20;
    max_category = 6;
    const struct {
        std::string line;
        std::string answers; // from the one about high bits to the one about categories
        std::string entry;
    } cases[] = {
        {"FOO      C   fixed", "\rn\r\r\r\r\r", "FOO.C =fixed"},
        {"FOO  v1.2", "\ry\r6\r\r\r", "FOO. =v1.2"},
        {"ABCDEFGHI.C  dot too late", "\ry\r\r\r\r", "ABCDEFGH. =dot too late"},
        {"ABCDEFGH.CPPX  ext cut", "\ry\r15\r\r\r", "ABCDEFGH.CPP =ext cut"},
        {"FOO.C  TOOLScomment \x7F\xFF", "ny\r13\r7\r", "FOO.C =comment #TOOLS"},
        {"comment firstFOO.C  CATEGORY", "\ry14\r1\r20\r", "FOO.C =comment first #CATEGO"},
        {"FOO.C   only", "\ry\r0\r7\r", "FOO.C #only"},
        {"FOO.C           cut after twenty characters", "\ry\r\r\r\r",
         "FOO.C =cut after twenty cha"},
        {"FOO.C        caf\x82", "ny\r\r\r\r", "FOO.C =caf\x82"},
        // Stripped, these would be a zero, a line feed and a carriage return.
        {"FOO.C        w\x80x\x8Ay\x8D\xFA", "\ry\r\r\r\r", "FOO.C =w x y z"},
        {"FOO C asked again", "\rn0\r-3\rx\r1\r0\r5\r7\r\r\r", "FOO.C =asked again"},
    };
    for (const auto& [line, answers, entry] : cases) {
        SCOPED_TRACE(line);
        size_tables(9, 2, 2);
        add_disk("D");
        // FOO.2 would catch an extension taken from the v1.2 of the second case.
        for (const char* name : {"FOO.C", "FOO", "FOO.2", "ABCDEFGH", "ABCDEFGH.CPP"})
            add_file(name);
        import(line + '\n', answers + "n\r");
        lines changed = describe_entries();
        std::erase_if(changed, [](const std::string& text) { return text.find(' ') == text.npos; });
        EXPECT_THAT(changed, ElementsAre("D:Root:" + entry));
    }
}

// Answering n keeps old texts: C takes the new comment but keeps OLD. B, whose old comment stays,
// does not get Common either, though it has no category.
TEST_F(Import, OldTextsAreReplacedOnlyOnRequest) {
    add_disk("D");
    add_file("A");
    add_file("B", {.comment = "old"});
    add_file("C", {.category = "OLD"});
    const std::string file = "A new\nB new\nC new\n";
    import(file, "\ry\r3\r\rCommon\rn\r");
    EXPECT_THAT(describe_entries(),
                ElementsAre("D:Root:A. =new #Common", "D:Root:B. =old", "D:Root:C. =new #OLD"));

    // The second pass gives categories alone, and has totals of its own.
    put('C', "second", "B CAT\n");
    // The first y after All replaces, the second asks for another pass, and second names its file.
    // Comment column 0 then leaves the comments out.
    EXPECT_THAT(import(file, "\ry\r3\r\rAll\ryysecond\r\ry\r0\r3\ry\r"),
                HasSubstr("\n1 input lines\n1 appeared to have a filename and comment\n"
                          "0 comments added to database\n1 categories added to database\n"));
    EXPECT_THAT(describe_entries(),
                ElementsAre("D:Root:A. =new #All", "D:Root:B. =new #CAT", "D:Root:C. =new #All"));
}

// 70001 is more than 16 bits hold and would wrap to 4465.
TEST_F(Import, TheRestOfAnOverlongLineIsDroppedAndTheCountsDoNotWrap) {
    add_disk("D");
    add_file("A");
    add_file("B");
    max_comment = static_cast<word>(work_buf.size() - 1);
    // Together with the 13 characters before the comment this makes work_buf.size() - 2, which is
    // what is kept of a line. Read as a line of its own, the rest from B on would give B a
    // comment.
    const std::string kept(work_buf.size() - 15, 'x');
    std::string file = "A            " + kept + "xB            not a line\n";
    for (int line = 0; line < 70000; ++line)
        file += "C            c\n";
    EXPECT_THAT(import(file, USUAL), HasSubstr("\n70001 input lines\n70001 appeared"));
    EXPECT_THAT(describe_entries(), ElementsAre("D:Root:A. =" + kept, "D:Root:B."));
}

TEST_F(Import, EscapeAndFailuresLeaveTheTextsAlone) {
    EXPECT_THAT(session("i"), HasSubstr("No files in database"));
    add_disk("D");
    add_file("A", {.comment = "old"});
    const std::string file = "A            new\n";
    EXPECT_THAT(session("inone\r \r"), HasSubstr("Can't open NONE - hit any key"));
    // Escape at each of the five questions after n: the columns of name, extension, comment and
    // category, then the common category.
    for (int answered = 0; answered < 5; ++answered)
        import(file, "\rn" + std::string(answered, '\r') + "{Esc}");

    type("ilist.txt\r\ry\r\r\r\r");
    // Set only when the answers above have been taken. By then the first lines have been read and
    // shown, so the failure falls into the import itself.
    then([&] { allocations_before_failure = 0; });
    EXPECT_THAT(session("y "), HasSubstr("Out of memory in mrvimport"));
    EXPECT_TRUE(at_menu());

    type("ilist.txt\r\ry\r\r\r\r");
    then([&] { fail(file_op::read, EIO); });
    EXPECT_THAT(session("y\r"), HasSubstr("Error reading file LIST.TXT"));
    // Holds for all attempts above: neither an abandoned nor a failed import changes a text or
    // marks the catalogue as changed.
    EXPECT_EQ(describe(0), "D:Root:A. =old");
    EXPECT_FALSE(db_dirty);
}

} // namespace
