#pragma once

#include "catalog/storage/dbfile.h"
#include "catalog/storage/dbrecords.h"
#include "console/text.h"
#include "platform/terminal.h"
#include "tests/catalog/fixture.h"
#include "utilities/utilities.h"

constexpr db_layout BOTH_LAYOUTS[] = {db_layout::standard, db_layout::extended};
constexpr bool MEMBER = true;

// A database file, spelt out here without the help of the programs' own writer.
struct database {
    struct disk {
        std::string name;
        unsigned free = 1024;
        unsigned indexed = 0x1E22;
    };
    struct subdir {
        unsigned disk;
        std::string path;
    };
    struct file {
        std::string name;
        unsigned disk;
        unsigned subdir;
        bool member = false;
        std::string texts = "  ";
        // Without date, time and size.
        bool bare = name == ".ID";
    };

    std::vector<disk> disks{};
    std::vector<subdir> subdirs{}; // after the root
    std::vector<file> files{};

    std::string bytes(db_layout layout = db_layout::standard, const char* version = "5.34") const {
        const bool standard = layout == db_layout::standard;
        const auto count = standard ? u16 : u32;
        const auto field = [](std::string text, std::size_t size) {
            text.resize(size);
            return text;
        };
        std::string out = (standard ? "MORVALIS\n"s : "MORVBULK\n"s) + version + '\n' +
                          count(disks.size()) + count(subdirs.size() + 1) + count(files.size());
        for (const disk& d : disks)
            out += pad_to(d.name, 11) + u32(1457664) + u32(d.free) + count(7) + u16(2) +
                   u16(d.indexed) + 'N';
        out += count(0) + "Root\n";
        for (const subdir& s : subdirs)
            out += count(s.disk) + s.path + '\n';
        for (const file& f : files) {
            const std::size_t dot = f.name.find('.');
            const unsigned flag = !f.member ? 0 : standard ? 0x8000 : 0x80000000;
            out += field(f.name.substr(0, dot), 9) + field(f.name.substr(dot + 1), 4) +
                   field(f.bare ? "" : "\1\2\3\4\5\6\7\10", 8) + count(f.disk | flag) +
                   count(f.subdir) + f.texts;
        }
        return out;
    }
};

// The longest texts that the main program stores.
inline const std::string long_texts =
    'C' + std::string(1535, 'c') + "\nC" + std::string(254, 'k') + '\n';

inline const database apples = {
    {{"APPLE"}},
    {{0, "\\A"}},
    {{"ROOT.TXT", 0, 0}, {"A.ZIP", 0, 1, !MEMBER, " Cpacked\n"}, {"IN.A", 0, 1, MEMBER}}};

inline const database berries = {{{"BERRY"}, {"CHERRY"}},
                                 {{0, "\\B"}, {1, "\\C"}},
                                 {{".ID", 0, 0, !MEMBER, "Cthe disk\n "},
                                  {"B.TXT", 0, 1},
                                  {"C.ZIP", 1, 2},
                                  {"IN.C", 1, 2, MEMBER, "Cnote\nCkind\n"}}};

// Both in one.
inline const database fruit = {{{"APPLE"}, {"BERRY"}, {"CHERRY"}},
                               {{0, "\\A"}, {1, "\\B"}, {2, "\\C"}},
                               {apples.files[0],
                                apples.files[1],
                                apples.files[2],
                                {".ID", 1, 0, !MEMBER, "Cthe disk\n "},
                                {"B.TXT", 1, 2},
                                {"C.ZIP", 2, 3},
                                {"IN.C", 2, 5, MEMBER, "Cnote\nCkind\n"}}};

class UtilityTest : public CatalogTest {
protected:
    using program = void (*)(argument_list);

    // Runs a utility to its end on exactly these keys, leaves what it showed in `said`, and
    // returns its status. There is no configuration file; the key for that message is supplied.
    int at_terminal(program main, std::vector<std::string_view> arguments, std::string_view keys) {
        input_is_terminal = true;
        type(" ");
        return run_program(main, arguments, keys);
    }
    // The same with redirected input, where `said` is what a script gets to see.
    int in_script(program main, std::vector<std::string_view> arguments, std::string_view keys) {
        input_is_terminal = false;
        return run_program(main, arguments, keys);
    }

    // The entries as the main program sees them.
    lines loaded(const char* name) {
        size_tables(100, 100, 100);
        db_name = name;
        db_name_given = true;
        EXPECT_THAT(run([] { getmrv(LOAD_DATABASE); }), HasSubstr("Database load completed"));
        const lines entries = describe_entries();
        size_tables(2, 2, 1);
        return entries;
    }

    std::string said;

private:
    int run_program(program main, argument_list arguments, std::string_view keys) {
        terminal_flush(); // so that there is always a screen to leave
        shown();
        standard_output.clear();
        standard_error.clear();
        type(keys);
        const int status = exit_status_of([&] { main(arguments); }).value_or(0);
        const std::string_view screen_left = "\033[?1049l";
        standard_output.erase(0, standard_output.rfind(screen_left) + screen_left.size());
        said = (input_is_terminal ? shown() : standard_error) + standard_output;
        EXPECT_FALSE(keys_left()) << said;
        drop_keys();
        return status;
    }
};
