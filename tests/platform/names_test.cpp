#include "platform/drives.h"
#include "platform/files.h"
#include "platform/search.h"
#include "platform/shortnames.h"
#include "tests/support/fixture.h"

#include <map>
#include <set>

#include <sys/stat.h>
#include <utime.h>

namespace {

using alias_map = std::map<std::string, std::string>;

alias_map aliases_of(const lines& names) {
    std::vector<alias_entry> entries;
    for (const std::string& name : names)
        entries.push_back({name});
    const alias_table table(entries);
    alias_map result;
    for (const alias_entry& entry : table.entries())
        result[entry.host_name] = entry.alias;
    return result;
}

lines found(std::string_view path, unsigned attributes = 0) {
    lines names;
    dir_search search;
    for (auto* entry = dos_find_first(search, path, attributes); entry;
         entry = dos_find_next(search))
        names.push_back(entry->name);
    return names;
}

std::string contents(std::string_view path) {
    dos_stream file = dos_open(path, stream_mode::binary);
    std::string bytes(100, '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return file ? bytes : "(not opened)";
}

TEST(Aliases, FollowTheRulesWhateverTheOrderOfTheNames) {
    const alias_map expected = {
        {"readme.txt", "README.TXT"},
        {"Makefile", "MAKEFILE"},
        {"TWIN", "TWIN"},
        {"twin", "TWIN~1"},
        {"a long name.text", "A_LONG~1.TEX"},
        {"a long name2.text", "A_LONG~2.TEX"},
        {"a long name.doc", "A_LONG~1.DOC"},
        {".profile", "PROFIL~1"},
        {"pack.tar.gz", "PACKTA~1.GZ"},
        {"dot.", "DOT~1"},
        {"caf\xC3\xA9.txt", "CAF__~1.TXT"},
        {"line\nfeed", "LINE_F~1"},
        // A real 8.3 name is never taken by a made-up one, even one that sorts before it.
        {"Reserved name.txt", "RESERV~2.TXT"},
        {"reserv~1.txt", "RESERV~1.TXT"},
    };
    lines names;
    for (const auto& [name, alias] : expected)
        names.push_back(name);
    EXPECT_EQ(aliases_of(names), expected);
    std::ranges::reverse(names);
    EXPECT_EQ(aliases_of(names), expected);
}

TEST(Aliases, StayUniqueAndShortAmongManySimilarNames) {
    lines names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("img_" + std::to_string(100000 + i * 37) + ".jpeg");
    std::set<std::string> distinct;
    for (const auto& [name, alias] : aliases_of(names)) {
        EXPECT_LE(alias.find('.'), 8u) << alias;
        distinct.insert(alias);
    }
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_TRUE(distinct.contains("IMG_1~10.JPE"));
}

using Paths = MachineTest;

TEST_F(Paths, ResolveByAliasOrLongNameAndStayOnTheDrive) {
    write_file(drive('A') / "My Documents/letter to jo.txt", "letter");
    write_file(drive('A') / "plain", "plain");
    write_file(drive('A') / "caf\xC3\xA9", "coffee");
    write_file(scratch / "outside", "secret");
    const std::pair<const char*, const char*> cases[] = {
        {"A:\\MY_DOC~1\\LETTER~1.TXT", "letter"},
        {"a:/my_doc~1/letter~1.txt", "letter"},
        {"A:/My Documents/letter to jo.txt", "letter"},
        {"A:\\MY DOCUMENTS\\LETTER TO JO.TXT", "letter"},
        {"A:PLAIN.", "plain"},
        {"A:\\MY_DOC~1\\..\\.\\PLAIN", "plain"},
        {"A:\\..\\..\\PLAIN", "plain"},
        {"A:caf\x82", "coffee"},
        {"A:\\..\\outside", "(not opened)"},
        {"..\\outside", "(not opened)"},
        {"A:\\MY_DOC~1", "(not opened)"},
        {"A:\\PLAIN\\X", "(not opened)"},
        {"A:\\PL*", "(not opened)"},
        {"Q:\\PLAIN", "(not opened)"},
        {"1:\\PLAIN", "(not opened)"},
        {"", "(not opened)"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(contents(path), expected) << path;
}

TEST_F(Paths, TooLongADirectoryIsRefusedNotCut) {
    const std::string longest = "/" + std::string(61, 'd') + '/';
    const std::string too_long = "/" + std::string(62, 'd') + '/';
    write_file(drive('A').string() + longest + "f", "fits");
    write_file(drive('A').string() + too_long + "f", "too long");
    EXPECT_EQ(contents("A:" + longest + "f"), "fits");
    EXPECT_EQ(contents("A:" + too_long + "f"), "(not opened)");
}

TEST_F(Paths, LinksAndFifosAreNeitherListedNorOpenedNorOverwritten) {
    write_file(scratch / "outside", "secret");
    fs::create_symlink(scratch / "outside", drive('A') / "LINK");
    fs::create_symlink("LOOP", drive('A') / "LOOP");
    fs::create_directory_symlink(scratch.path, drive('A') / "UP");
    ASSERT_EQ(mkfifo((drive('A') / "FIFO").c_str(), 0600), 0);

    EXPECT_THAT(found("A:\\*.*", ATTR_DIRECTORY | ATTR_HIDDEN), IsEmpty());
    for (const char* path : {"A:LINK", "A:LOOP", "A:FIFO", "A:\\UP\\outside"}) {
        EXPECT_EQ(contents(path), "(not opened)") << path;
        EXPECT_FALSE(dos_create(path, stream_mode::binary)) << path;
        EXPECT_FALSE(file_replacement().begin(path)) << path;
    }
    EXPECT_TRUE(dos_exists("A:FIFO"));
    EXPECT_EQ(read_file(scratch / "outside"), "secret");
}

TEST_F(Paths, TheCurrentDirectoryKeepsItsMeaningWhenAliasesShift) {
    write_file(drive('C') / "catalogue two/file", "two");
    fs::current_path(drive('C') / "catalogue two");
    ASSERT_EQ(dos_current_directory(), "C:\\CATALO~1\\");

    write_file(drive('C') / "catalogue one/file", "one");
    dos_disk_reset();
    EXPECT_EQ(contents("C:\\CATALO~1\\FILE"), "two");
    EXPECT_EQ(contents("FILE"), "two");
    EXPECT_EQ(contents("..\\catalogue one\\FILE"), "one");
}

TEST_F(Paths, AHostPathIsAPathOnDriveC) {
    unsetenv("MRVDRIVE_C");
    write_file(drive('A') / "file.txt", "here");
    EXPECT_EQ(contents((drive('A') / "file.txt").string()), "here");
}

TEST_F(Paths, AnotherMediumIsReadAfresh) {
    write_file(drive('A') / "first long name", "first");
    write_file(drive('B') / "first long name on b", "second");
    EXPECT_EQ(contents("A:FIRST_~1"), "first");
    insert_disk('A', drive('B'));
    EXPECT_EQ(contents("A:FIRST_~1"), "second");

    write_file(drive('B') / "first entry now", "third");
    dos_disk_reset();
    EXPECT_EQ(contents("A:FIRST_~1"), "third");
}

using Search = MachineTest;

TEST_F(Search, MatchesPatternsAndAttributesTheDosWay) {
    for (const char* name : {"a.txt", "ab.txt", "abc.doc", "noext", ".hidden", "sub/x", ".git/y"})
        write_file(drive('A') / name, "x");
    const struct {
        const char* path;
        unsigned attributes;
        lines expected;
    } cases[] = {
        {"A:\\*.*", 0, {"A.TXT", "AB.TXT", "ABC.DOC", "NOEXT"}},
        {"A:\\*", 0, {"NOEXT"}},
        {"A:\\a?.txt", 0, {"A.TXT", "AB.TXT"}},
        {"A:\\A*X.D*", 0, {"ABC.DOC"}},
        {"A:\\*", ATTR_HIDDEN, {"HIDDEN~1", "NOEXT"}},
        {"A:\\*", ATTR_DIRECTORY, {"NOEXT", "SUB"}},
        {"A:\\G*", ATTR_DIRECTORY | ATTR_HIDDEN, {"GIT~1"}},
        {"A:\\SUB\\*.*", ATTR_DIRECTORY, {".", "..", "X"}},
        {"A:\\SUB", ATTR_DIRECTORY, {"SUB"}},
        {"A:\\SUB", 0, {}},
        {"A:\\GONE\\*.*", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.path, c.attributes), c.expected) << c.path << ' ' << c.attributes;
}

TEST_F(Search, ReportsASnapshotWithClampedDatesAndSizes) {
    const auto file = [&](const char* name, std::time_t modified, std::uint64_t size) {
        write_file(drive('A') / name, "");
        fs::resize_file(drive('A') / name, size);
        const utimbuf times{modified, modified};
        utime((drive('A') / name).c_str(), &times);
    };
    file("1OLD", 0, 5);
    file("2NOW", TEST_TIME, 0x100000005);
    fs::permissions(drive('A') / "1OLD", fs::perms::owner_read);

    dir_search search;
    const found_entry* old = dos_find_first(search, "A:\\*.*", 0);
    fs::remove(drive('A') / "2NOW");
    const found_entry* now = dos_find_next(search);
    ASSERT_TRUE(old && now);
    EXPECT_EQ(old->attributes, ATTR_ARCHIVE | ATTR_READ_ONLY);
    EXPECT_EQ(old->stamp, (dos_stamp{0x0021, 0}));
    EXPECT_EQ(old->size, 5u);
    EXPECT_EQ(now->attributes, ATTR_ARCHIVE);
    EXPECT_EQ(now->stamp, (dos_stamp{15 << 9 | 3 << 5 | 15, 10 << 11 | 20 << 5 | 15}));
    EXPECT_EQ(now->size, 0xFFFFFFFF);
    EXPECT_EQ(pack_stamp(local_time(std::time_t{1} << 40)), (dos_stamp{0xFF9F, 0xBF7D}));
}

} // namespace
