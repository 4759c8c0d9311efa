/*
 * Checks saving and loading of the database file: its exact bytes, merging, damaged or oversized
 * files, and what is left on disk when a save fails part-way. The record functions build a file by
 * hand, apart from the code that writes it, and build_sample() makes the same catalogue in memory,
 * so the two can be compared in either direction. Saves and loads run on queued keys, as they ask
 * for a name and wait after messages. The fault hook is called ahead of file operations and can
 * return an error, raise a signal or change the directory at that moment.
 */
#include "catalog/indexing/maintain.h"
#include "catalog/menus.h"
#include "catalog/storage/dbfile.h"
#include "console/text.h"
#include "platform/save.h"
#include "tests/catalog/fixture.h"

#include <csignal>

using testing::AnyOf;

namespace {

// The top bit of the 16-bit disk number marks an archive member, whose subdirectory field then
// holds the number of the archive's own file record: INSIDE.TXT has 2, the third file,
// LONGNAME.ZIP.
constexpr unsigned MEMBER = 0x8000;

// The counts follow the two text lines as 16-bit numbers in the order disks, subdirectories,
// files, which is also the order of the records.
std::string header(unsigned disks, unsigned subdirs, unsigned files, const char* version = "5.34") {
    return "MORVALIS\n"s + version + '\n' + u16(disks) + u16(subdirs) + u16(files);
}

// A record of 26 bytes without separators: 11 for the padded name, 4 each for total and free
// bytes, 2 each for files, subdirectories and the DOS date, and 1 for the bootable flag.
std::string disk_record(const char* name, unsigned files = 0, unsigned subdirs = 0) {
    return pad_to(name, 11) + u32(1457664) + u32(1024) + u16(files) + u16(subdirs) + u16(0x1E22) +
           'N';
}

std::string subdir_record(unsigned disk, const char* path) {
    return u16(disk) + path + '\n';
}

// Name and extension are filled with zero bytes to 9 and 4. A text is a single blank if there is
// none, otherwise C, the text and a newline; the two blanks by default stand for no comment and no
// category.
std::string file_record(std::string name, std::string ext, unsigned disk, unsigned subdir,
                        const std::string& texts = "  ") {
    // An entry without a name, such as .ID, has eight zero bytes here.
    const std::string details =
        name.empty() ? std::string(8, '\0') : u16(0x1D49) + u16(0x40A3) + u32(100);
    name.resize(9);
    ext.resize(4);
    return name + ext + details + u16(disk) + u16(subdir) + texts;
}

// The records of the sample catalogue, and its entries as describe() gives them.
const lines sample_records = {
    header(2, 3, 6),
    disk_record("ONE", 3, 1),
    disk_record("TWO", 2, 1),
    subdir_record(0, "Root"),
    subdir_record(0, "\\ARC"),
    subdir_record(1, "\\DOC"),
    file_record("", "ID", 0, 0, "Cthe disk\n "),
    file_record("PLAIN", "", 0, 0),
    file_record("LONGNAME", "ZIP", 0, 1, " Cpacked\n"),
    file_record("INSIDE", "TXT", MEMBER | 0, 2, "Cboth\nCof them\n"),
    file_record("B", "ZIP", 1, 2),
    file_record("C", "DOC", MEMBER | 1, 4),
};
// Written as disk:directory:file, with / before an archive member, = before a comment and # before
// a category.
const lines sample_entries = {
    "ONE:Root:.ID =the disk",
    "ONE:Root:PLAIN.",
    "ONE:\\ARC:LONGNAME.ZIP #packed",
    "ONE:\\ARC:LONGNAME.ZIP/INSIDE.TXT =both #of them",
    "TWO:\\DOC:B.ZIP",
    "TWO:\\DOC:B.ZIP/C.DOC",
};

std::string joined(const lines& records) {
    std::string bytes;
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

class Database : public CatalogTest {
protected:
    // The order of the calls fixes the record numbers: files go to the root until add_subdir() is
    // called, and a member follows its archive. ONE counts 3 files and 1 subdirectory, leaving out
    // the .ID entry and the root, although the header's totals include both.
    static void build_sample() {
        add_disk("ONE");
        add_id("the disk");
        add_file("PLAIN");
        add_subdir("\\ARC");
        add_file("LONGNAME.ZIP", {.category = "packed"});
        add_member("INSIDE.TXT", {.comment = "both", .category = "of them"});
        add_disk("TWO");
        add_subdir("\\DOC");
        add_file("B.ZIP");
        add_member("C.DOC");
        db_dirty = true;
    }

    // The bytes replace the default database file, and the default key accepts the offered name.
    // Longer key strings first answer the questions about merging and about losing data.
    std::string load(const std::string& bytes, std::string_view keys = "\r") {
        write_file("MORVALIS.DIR", bytes);
        return run([] { getmrv(LOAD_DATABASE); }, keys);
    }
    std::string save(std::string_view keys = "\r") { return run(putdb, keys); }
};

TEST_F(Database, IsWrittenByteForByte) {
    EXPECT_THAT(save(""), HasSubstr("No disks in database"));
    add_disk("ONE");
    save();
    // Spelled out instead of built with the functions above, so that those are checked too. 20
    // bytes of header, 26 for the disk and 7 for the root make 53.
    EXPECT_EQ(
        read_file("MORVALIS.DIR"),
        "MORVALIS\n5.34\n\1\0\1\0\0\0ONE        \0\x3E\x16\0\0\4\0\0\0\0\0\0\x22\x1EN\0\0Root\n"s);
    EXPECT_EQ(fs::file_size("MORVALIS.DIR"), 53u);

    size_tables(10, 10, 10);
    build_sample();
    EXPECT_THAT(save(), HasSubstr("Ready"));
    EXPECT_EQ(read_file("MORVALIS.DIR"), joined(sample_records));
    EXPECT_FALSE(db_dirty);
}

TEST_F(Database, ReadsBackWhatItWrote) {
    EXPECT_THAT(load(joined(sample_records)),
                HasSubstr("Loading from MORVALIS.DIR...\n\nDatabase load completed"));
    EXPECT_EQ(describe_entries(), sample_entries);
    EXPECT_FALSE(db_dirty);
    save();
    EXPECT_EQ(read_file("MORVALIS.DIR"), joined(sample_records));
}

TEST_F(Database, TextsThatTheReaderCouldNotTakeAreTamedOnWriting) {
    max_comment = 1023;
    // A newline ends a text in the file, so the writer puts a blank in place of each line break.
    // Path and category are cut to 254 characters and the comment to 1023: x, two blanks, y and
    // 1019 of the c.
    add_disk("").name = "A\nB";
    add_subdir("\\" + std::string(300, 'P'));
    add_file("A.B",
             {.comment = "x\r\ny" + std::string(2000, 'c'), .category = std::string(300, 'k')});
    add_file("NEXT.ONE");
    save();
    load(read_file("MORVALIS.DIR"), "n\r");
    const std::string place = "A B:\\" + std::string(253, 'P');
    EXPECT_THAT(describe_entries(), ElementsAre(place + ":A.B =x  y" + std::string(1019, 'c') +
                                                    " #" + std::string(254, 'k'),
                                                place + ":NEXT.ONE"));
}

TEST_F(Database, EachSaveKeepsThePreviousFileAsBak) {
    build_sample();
    // The default name MORVALIS.DIR finds this file in lower case, and the .BAK takes its name
    // from the file found. At the first save there is no .BAK yet, so nothing is erased.
    write_file("morvalis.dir", "first");
    EXPECT_THAT(save(),
                AllOf(HasSubstr("Old file renamed morvalis.BAK\n"), Not(HasSubstr("Erasing"))));
    EXPECT_EQ(read_file("morvalis.BAK"), "first");
    EXPECT_THAT(save(), HasSubstr("Erasing old .BAK file\nOld file renamed"));
    EXPECT_EQ(read_file("morvalis.BAK"), joined(sample_records));
    EXPECT_THAT(names_in("."), ElementsAre("morvalis.BAK", "morvalis.dir"));
}

TEST_F(Database, TheBakNameIsNeverAnotherFiles) {
    build_sample();
    write_file("catalogue-b.dir", "previous");
    write_file("cata~ybi.bak", "unrelated");
    // This is the short alias of catalogue-b.dir. Formed from the alias, the .BAK would be the
    // unrelated cata~ybi.bak; it is formed from the file's own name instead.
    db_name = "CATA~YBI.DIR";
    save();
    EXPECT_EQ(read_file("catalogue-b.BAK"), "previous");
    EXPECT_EQ(read_file("cata~ybi.bak"), "unrelated");

    // Nor does the remembered name come to mean a file that takes over the alias.
    write_file("cata~ybi.dir", "unrelated");
    // A file of this very name exists by now, but the database name still stands for the one found
    // earlier, so the newcomer is left alone.
    save();
    EXPECT_EQ(read_file("cata~ybi.dir"), "unrelated");
}

TEST_F(Database, BakAsTheExtensionIsRefusedOnlyWhileBakFilesAreOn) {
    build_sample();
    write_file("TWIN.DIR", "previous");
    fs::create_hard_link("TWIN.DIR", "TWIN.BAK");
    // TWIN.DIR has an ordinary extension, but its .BAK would be the same file under a second name,
    // so it is refused like a name in .BAK, in capitals or not.
    for (const char* name : {"TWIN.DIR", "X.BAK", "x.bak"}) {
        db_name = name;
        EXPECT_THAT(save("\r "),
                    HasSubstr("You don't really want to use .BAK as the file extension do you?"))
            << name;
    }
    opt_bak_files = 0;
    save();
    write_file("x.bak", "previous");
    // The second Enter falls on the question whether to overwrite, where it must not pass for
    // consent; the n is what answers it.
    EXPECT_THAT(save("\r\rn "), AllOf(HasSubstr("x.bak already exists, OK to overwrite it (Y/N)?"),
                                      HasSubstr("Database not saved")));
    EXPECT_EQ(read_file("x.bak"), "previous");
    save("\ry");
    EXPECT_EQ(read_file("x.bak"), joined(sample_records));
}

// Through a link to a file whose own name ends in .BAK, the previous file would be kept under the
// very name of the new one, and the save lost.
TEST_F(Database, ALinkToABakFileIsRefusedAsThatNameWouldBe) {
    build_sample();
    write_file(scratch / "store/catalog.BAK", "previous");
    fs::create_symlink(scratch / "store/catalog.BAK", "MORVALIS.DIR");
    db_dirty = true;
    shown();
    type("w\r ");
    run_until_idle([] { menu_run(main_menu, true); });
    EXPECT_THAT(shown(),
                AllOf(HasSubstr("You don't really want to use .BAK as the file extension do you?"),
                      Not(HasSubstr("Ready"))));
    EXPECT_EQ(read_file(scratch / "store/catalog.BAK"), "previous");
    EXPECT_THAT(names_in(scratch / "store"), ElementsAre("catalog.BAK"));
    EXPECT_TRUE(fs::is_symlink("MORVALIS.DIR"));
    EXPECT_TRUE(db_dirty);

    // Nor does a replacement begun there by any other way keep the file under its own name.
    EXPECT_FALSE(file_replacement().begin("MORVALIS.DIR", "MORVALIS.BAK"));
    // Without a .BAK to keep, nothing can collide, so the same link is accepted.
    EXPECT_TRUE(file_replacement().begin("MORVALIS.DIR"));
}

// Whichever step fails, with the .BAK linked or copied, the database is still the very file it was
// (its inode, owner and permissions), for its name is replaced last.
TEST_F(Database, AFailedSaveLeavesThePreviousFilesUntouched) {
    // successes is the number of calls of op that still work before one fails. For rename this
    // picks the step: the first puts the previous file in place as .BAK and the second the new
    // file as the database, hence the two messages.
    const struct {
        file_op op;
        int error;
        int successes;
        const char* message;
        bool copied = false;    // the .BAK is a copy, as where the kernel refuses the hard link
        bool unswapped = false; // the filesystem cannot swap two names
    } cases[] = {
        {file_op::create, EROFS, 0, "Can't write, check disk for write protection"},
        {file_op::create, EACCES, 0, "Unable to open file MORVALIS.DIR for output"},
        {file_op::write, ENOSPC, 0, "Error writing file"},
        {file_op::write, ENOSPC, 1, "Error writing file"},
        {file_op::write, EIO, 2, "Error writing file"},
        {file_op::sync, EIO, 0, "Error closing file"},
        {file_op::close, EDQUOT, 0, "Error closing file"},
        {file_op::rename, EIO, 0,
         "Unable to rename MORVALIS.DIR as MORVALIS.BAK, new file not saved"},
        {file_op::rename, ENOSPC, 1, "Error writing file"},
        {file_op::rename, EBUSY, 0,
         "Unable to rename MORVALIS.DIR as MORVALIS.BAK, new file not saved", true},
        {file_op::rename, EIO, 1, "Error writing file", true},
        {file_op::rename, EIO, 0,
         "Unable to rename MORVALIS.DIR as MORVALIS.BAK, new file not saved", false, true},
        {file_op::rename, EIO, 1, "Error writing file", false, true},
    };
    build_sample();
    for (int i = 0; i < 150; ++i) // three buffers' worth
        add_file("BIG", {.comment = std::string(1000, 'c')});
    write_file("MORVALIS.DIR", "previous");
    write_file("MORVALIS.BAK", "older");
    // Equal contents could come from a copy; the same inode number shows that the file itself was
    // left in place. 0 stands for a file that is not there.
    const auto inode = [](const char* name) {
        struct stat info {};
        return stat(name, &info) == 0 ? info.st_ino : 0;
    };
    const ino_t database = inode("MORVALIS.DIR");
    const ino_t bak = inode("MORVALIS.BAK");
    const std::string before = permissions_and_acl("MORVALIS.DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        fail(c.op, c.error, c.successes);
        // Wraps the fault just set: links are refused, which forces a copy, and other operations
        // go on to the counted failure.
        if (c.copied)
            fault = [failing = fault](file_op op, const std::string& path) {
                return op == file_op::link ? EXDEV : failing(op, path);
            };
        // The first rename is refused with EINVAL, as where names cannot be swapped, and is not
        // passed on to the wrapped fault. The count in successes thus starts with the rename that
        // is tried next.
        if (c.unswapped)
            fault = [failing = fault, first = true](file_op op, const std::string& path) mutable {
                return op == file_op::rename && std::exchange(first, false) ? EINVAL
                                                                            : failing(op, path);
            };
        EXPECT_THAT(save("\r "), AllOf(HasSubstr(c.message), Not(HasSubstr("Ready"))));
        EXPECT_EQ(read_file("MORVALIS.DIR"), "previous");
        EXPECT_EQ(inode("MORVALIS.DIR"), database);
        EXPECT_EQ(permissions_and_acl("MORVALIS.DIR"), before);
        EXPECT_EQ(read_file("MORVALIS.BAK"), "older");
        EXPECT_EQ(inode("MORVALIS.BAK"), bak);
        EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
        // A failed save must leave the data marked as unsaved, or quitting would give no warning.
        EXPECT_TRUE(db_dirty);
    }

    // Where names cannot be swapped, the .BAK that the save replaces is kept aside until the end.
    fault = [first = true](file_op op, const std::string&) mutable {
        return op == file_op::rename && std::exchange(first, false) ? EINVAL : 0;
    };
    EXPECT_THAT(save("\r"), HasSubstr("Ready"));
    // The previous database has itself become the .BAK; it is not a copy.
    EXPECT_EQ(inode("MORVALIS.BAK"), database);
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
    EXPECT_FALSE(db_dirty);
}

bool set_acl(const std::string& options, const fs::path& path) {
    return run_command("setfacl " + options + ' ' + shell_word(path) + " 2>/dev/null").status == 0;
}

// The new file's permissions are part of it: where the kept ACL, the removal of one that the
// directory hands down or the kept mode cannot be set, the save fails as a failed write does, and
// so does the copy that keeps the previous file where it cannot be linked. Where the file comes
// out as meant all the same, as on a filesystem without ACLs or with fixed modes, nothing failed.
TEST_F(Database, PermissionsThatCannotBeSetFailTheSaveAndChangeNothing) {
    write_file("MORVALIS.DIR", "previous");
    if (!set_acl("-m u:4104:r", "MORVALIS.DIR"))
        GTEST_SKIP() << "no ACLs here";
    const struct {
        const char* what;
        mode_t mode;
        const char* acl;
        bool inherits; // the directory hands an ACL down
        file_op op;
        int error;
        bool at_copy;  // at the copy of the previous file, for the .BAK
        int read_back; // the error with which the new file's ACL is then read back, if any
        const char* message;
    } cases[] = {
        {"the ACL", 0640, "-m u:4104:rw,m::rw", false, file_op::set_acl, ENOSPC, false, 0,
         "Error writing file"},
        {"the ACL of the copy", 0640, "-m u:4104:rw", false, file_op::set_acl, EPERM, true, 0,
         "Unable to rename MORVALIS.DIR as MORVALIS.BAK, new file not saved"},
        {"the removal of the ACL handed down", 0640, "", true, file_op::remove_acl, EPERM, false, 0,
         "Error writing file"},
        {"the removal of the ACL handed down, where it cannot be read back", 0640, "", true,
         file_op::remove_acl, EIO, false, EIO, "Error writing file"},
        {"the ACL of the file replaced, which cannot be read", 0640, "-m u:4104:rw", false,
         file_op::get_acl, EIO, false, 0, "Error writing file"},
        {"the mode", 0644, "", false, file_op::set_mode, EPERM, false, 0, "Error writing file"},
        {"the mode of the copy", 0644, "", false, file_op::set_mode, EPERM, true, 0,
         "Unable to rename MORVALIS.DIR as MORVALIS.BAK, new file not saved"},
        {"no ACLs to remove, on a filesystem without them", 0640, "", false, file_op::remove_acl,
         EOPNOTSUPP, false, 0, nullptr},
        {"a fixed mode that the file has already", 0600, "", false, file_op::set_mode, EPERM, false,
         0, nullptr},
    };
    build_sample();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("MORVALIS.DIR", "previous");
        write_file("MORVALIS.BAK", "older");
        ASSERT_EQ(chmod("MORVALIS.DIR", c.mode), 0);
        // -b first removes the ACL entries left by the case before; an empty acl then adds none.
        ASSERT_TRUE(set_acl("-b", "MORVALIS.DIR") && (!*c.acl || set_acl(c.acl, "MORVALIS.DIR")));
        // The directory gets its default ACL after both files have been written, so that it is
        // handed down to the files the save makes and not to these two.
        ASSERT_TRUE(set_acl(c.inherits ? "-d -m u:4104:rw" : "-k", "."));
        const std::string before = permissions_and_acl("MORVALIS.DIR");
        const std::string bak_before = permissions_and_acl("MORVALIS.BAK");
        int calls = 0;
        bool failed = false;
        fault = [&](file_op op, const std::string&) {
            if (op == file_op::link && c.at_copy)
                return EXDEV;
            // The ACL can be read until the chosen call has failed. After that, read_back decides
            // whether the save is able to check how the file came out.
            if (op == file_op::get_acl && failed)
                return c.read_back;
            // calls counts the chosen operation alone, because && stops before calls++ at others.
            // The new file comes first and the copy second, so with at_copy it is call 1, counted
            // from 0, that fails.
            const bool fails = op == c.op && calls++ == (c.at_copy ? 1 : 0);
            failed |= fails;
            return fails ? c.error : 0;
        };
        const std::string shown = save(c.message ? "\r " : "\r");
        // The hook refers to variables of this round and would also disturb the operations that
        // follow, so it is removed before the results are looked at.
        fault = nullptr;
        ASSERT_TRUE(set_acl("-k", "."));
        EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
        if (!c.message) {
            EXPECT_THAT(shown, HasSubstr("Ready"));
            EXPECT_EQ(read_file("MORVALIS.BAK"), "previous");
            EXPECT_EQ(permissions_and_acl("MORVALIS.DIR"), before);
            EXPECT_FALSE(db_dirty);
            // This save succeeded and cleared the flag, which the failing cases expect to find
            // set.
            db_dirty = true;
            continue;
        }
        EXPECT_THAT(shown, AllOf(HasSubstr(c.message), Not(HasSubstr("Ready"))));
        EXPECT_EQ(read_file("MORVALIS.DIR"), "previous");
        EXPECT_EQ(permissions_and_acl("MORVALIS.DIR"), before);
        EXPECT_EQ(read_file("MORVALIS.BAK"), "older");
        EXPECT_EQ(permissions_and_acl("MORVALIS.BAK"), bak_before);
        EXPECT_TRUE(db_dirty);
    }
}

TEST_F(Database, WhatASaveReportsMatchesTheFilesItLeaves) {
    const auto save_by_key = [this] {
        // Empties what has been collected so far, so that the text returned belongs to this save
        // alone.
        shown();
        type("w\r ");
        run_until_idle([] { menu_run(main_menu, true); });
        return shown();
    };
    build_sample();
    write_file("MORVALIS.DIR", "previous");
    write_file("MORVALIS.BAK", "older");
    fs::permissions("MORVALIS.BAK", fs::perms::owner_read);
    EXPECT_THAT(save_by_key(), HasSubstr("Unable to erase old .BAK file, new file not saved"));
    EXPECT_EQ(read_file("MORVALIS.DIR"), "previous");
    EXPECT_TRUE(db_dirty);
    fs::permissions("MORVALIS.BAK", fs::perms::owner_all);

    // Where even the way back fails, the database is still the file it was, and the .BAK, which
    // the save was to replace, is now that file too.
    int renames = 0;
    fault = [&](file_op op, const std::string&) {
        // The first rename works and every later one fails, which includes those meant to undo the
        // first.
        return op == file_op::rename && renames++ > 0 ? EIO : 0;
    };
    EXPECT_THAT(save_by_key(), AllOf(HasSubstr("Error writing file"), Not(HasSubstr("Ready"))));
    fault = nullptr;
    EXPECT_EQ(read_file("MORVALIS.DIR"), "previous");
    EXPECT_EQ(read_file("MORVALIS.BAK"), "previous");
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
    EXPECT_TRUE(db_dirty);
}

// Where the database's name has become a second name of its .BAK just before the backup is made,
// renaming the kept copy onto the .BAK does nothing: its temporary name must not stay behind.
TEST_F(Database, ASaveLeavesNoTemporaryFileWhereTheDatabaseIsASecondNameOfItsBak) {
    build_sample();
    write_file("MORVALIS.DIR", "previous");
    write_file("MORVALIS.BAK", "older");
    fault = [&](file_op op, const std::string& path) {
        // The hook returns no error here but acts at a chosen moment: just before the previous
        // file is linked under its temporary name, the database becomes a second name of the .BAK.
        if (op == file_op::link && path.find(".morvalis-") != std::string::npos) {
            fs::remove("MORVALIS.DIR");
            fs::create_hard_link("MORVALIS.BAK", "MORVALIS.DIR");
        }
        return 0;
    };
    shown();
    type("w\r ");
    run_until_idle([] { menu_run(main_menu, true); });
    fault = nullptr;
    EXPECT_THAT(shown(), AllOf(HasSubstr("Old file renamed MORVALIS.BAK"), HasSubstr("Ready")));
    EXPECT_EQ(read_file("MORVALIS.DIR"), joined(sample_records));
    EXPECT_EQ(read_file("MORVALIS.BAK"), "older");
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
    EXPECT_FALSE(db_dirty);
}

// A member of the database's group, in a sticky directory that is not theirs, could not rename
// over the database: the save stops before anything is made, with the message of a file that
// cannot be opened, and the directory holds what it held.
TEST_F(Database, ASaveInAStickyDirectoryThatNoRenameCouldFinishMakesNothing) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the files of two users need the superuser to make";
    constexpr uid_t OWNER = 4101, SAVER = 4102;
    constexpr gid_t GROUP = 4103;
    // The other user must be able to pass through the scratch directory to reach the files in it.
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    write_file("MORVALIS.DIR", "previous");
    ASSERT_EQ(chown("MORVALIS.DIR", OWNER, GROUP), 0);
    ASSERT_EQ(chmod("MORVALIS.DIR", 0660), 0);
    ASSERT_EQ(chown(".", OWNER, GROUP), 0);
    // With the sticky bit set, a file can be renamed or replaced by its owner, the directory's
    // owner or the superuser. The saver is none of these, although the group may write to the file
    // itself.
    ASSERT_EQ(chmod(".", 01777), 0);
    build_sample();
    shown();
    type("w\r ");
    EXPECT_EQ(run_as_user(SAVER, SAVER, {GROUP},
                          [&] {
                              run_until_idle([] { menu_run(main_menu, true); });
                              const std::string seen = shown();
                              return seen.find("Unable to open file MORVALIS.DIR for output") !=
                                         std::string::npos &&
                                     db_dirty;
                          }),
              0);
    drop_keys(); // taken in the child
    EXPECT_EQ(read_file("MORVALIS.DIR"), "previous");
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR"));
}

TEST_F(Database, WithoutHardLinksTheBakIsACopy) {
    build_sample();
    const std::string previous(20000, 'p');
    put('C', "MORVALIS.DIR", previous);
    const auto written = fs::last_write_time("MORVALIS.DIR");
    int writes_left = 2; // the new file, and a part of the copy
    fault = [&](file_op op, const std::string&) {
        // At 0 the counter makes the third write fail and then goes below zero, so the second
        // save, with the same hook still in place, meets no failing write.
        return op == file_op::link                          ? EPERM
               : op == file_op::write && writes_left-- == 0 ? ENOSPC
                                                            : 0;
    };
    EXPECT_THAT(save("\r "),
                HasSubstr("Unable to rename MORVALIS.DIR as MORVALIS.BAK, new file not saved"));
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR"));

    EXPECT_THAT(save(), HasSubstr("Ready"));
    EXPECT_EQ(read_file("MORVALIS.BAK"), previous);
    // The copy carries the modification time of the original, as a linked file would.
    EXPECT_EQ(fs::last_write_time("MORVALIS.BAK"), written);
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
}

TEST_F(Database, ASignalAtAnyStepOfASaveLeavesAWholeDatabase) {
    build_sample();
    // SIGKILL cannot be caught, so its rounds may leave temporary files behind. It has to stay
    // last in the list, because the rounds of the other two check the names in the directory.
    for (const int signal : {SIGTERM, SIGHUP, SIGKILL}) {
        for (int step = 0; step < 7; ++step) {
            SCOPED_TRACE(std::to_string(signal) + " at step " + std::to_string(step));
            write_file("MORVALIS.DIR", "previous");
            write_file("MORVALIS.BAK", "older");
            int steps_left = step;
            fault = [&](file_op op, const std::string&) {
                // Operations that come before create in the enumeration are not counted as steps.
                // The save must have at least seven of the others, or the child would end without
                // the signal.
                if (op >= file_op::create && steps_left-- == 0)
                    std::raise(signal);
                return 0;
            };
            // The save runs in a child process, so the catalogue here is unchanged, but the files
            // are real and have to be set up anew for each step.
            EXPECT_EXIT(save(), testing::KilledBySignal(signal), "");
            const std::pair files(read_file("MORVALIS.DIR"), read_file("MORVALIS.BAK"));
            // A kill may fall between two renames, so old and new may be mixed as long as each
            // file is whole. For the signals that can be caught, both files must be old or both
            // new.
            if (signal == SIGKILL) {
                EXPECT_THAT(files, testing::Pair(AnyOf("previous", joined(sample_records)),
                                                 AnyOf("older", "previous")));
                continue;
            }
            EXPECT_THAT(files, AnyOf(std::pair("previous"s, "older"s),
                                     std::pair(joined(sample_records), "previous"s)));
            EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.DIR"));
        }
    }
}

TEST_F(Database, AFileThatCouldNotBeLoadedIsNotReplacedUnasked) {
    const std::string whole = joined(sample_records);
    const struct {
        std::string name;
        std::string bytes;
        count_t file_limit;
    } cases[] = {
        {"morvalis.dir", whole, 2},
        {"morvalis.dir", whole.substr(0, 100), 20},
        {"morvalis.dir", "MORVBULK\n" + whole.substr(9), 20},
        {"morvalis.BAK", "damaged", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        size_tables(c.file_limit, 10, 10);
        // In the last case this is the database and the damaged file is its .BAK, which the save
        // would replace; in the others the next line overwrites it.
        write_file("morvalis.dir", "other");
        write_file(c.name, c.bytes);
        db_name = {c.name};
        run([] { getmrv(LOAD_DATABASE); }, "\r ");
        add_disk("SMALL");
        // In the first three cases this is another spelling of the file that failed to load, and
        // it must be recognised as the same one.
        db_name = "C:\\MORVALIS.DIR";
        EXPECT_THAT(save("\rn "), AllOf(HasSubstr(" already exists, OK to overwrite it (Y/N)?"),
                                        HasSubstr("Database not saved")));
        EXPECT_EQ(read_file(c.name), c.bytes);
        EXPECT_THAT(save("\ry"), HasSubstr("Ready"));
        EXPECT_THAT(save(), HasSubstr("Ready")); // the file is our own now
    }

    // There is nothing to ask once it has been loaded after all, nor about a file that is not
    // there.
    fs::remove("morvalis.BAK");
    size_tables(2, 10, 10);
    db_name = "MORVALIS.BAK";
    run([] { getmrv(LOAD_DATABASE); }, "\r ");
    db_name = "MORVALIS.DIR";
    // With room for 2 files this load fails and the file is remembered as not loaded; the complete
    // load below has to clear that.
    load(whole, "\r ");
    size_tables(20, 10, 10);
    load(whole);
    EXPECT_THAT(save(), HasSubstr("Ready"));
}

TEST_F(Database, AMergeAppendsWithOffsets) {
    build_sample();
    // Cleared so that the flag seen at the end comes from the merge.
    db_dirty = false;
    load(joined(sample_records), "y\r ");
    lines twice = sample_entries;
    twice.insert(twice.end(), sample_entries.begin(), sample_entries.end());
    EXPECT_EQ(describe_entries(), twice);
    EXPECT_EQ(std::tuple(ndisks, nsubdirs), std::tuple(4u, 5u));
    // Both catalogues share the root, so 3 + 3 subdirectories make 5. The second C.DOC moves from
    // disk 1 to 3 and its archive from file 4 to 10, behind 6 files; the directory of the second
    // B.ZIP goes from 2 to 4.
    EXPECT_EQ(std::tuple(file_table[11].disk, file_table[11].subdir),
              std::tuple(MEMBER_FLAG | 3, 10u));
    EXPECT_EQ(std::tuple(file_table[10].subdir, subdir_disk[4]), std::tuple(4u, 3u));
    EXPECT_TRUE(db_dirty);
    EXPECT_FALSE(db_merging);
}

TEST_F(Database, UnsavedDataGoesOnlyWhenTheUserAgreesAndTheFileExists) {
    build_sample();
    // n declines merging and Enter then keeps the data. In the second load y gives it up, but as
    // there is no file to read, it must still be there afterwards.
    EXPECT_THAT(load(header(0, 1, 0) + subdir_record(0, "Root"), "n\r"),
                HasSubstr("reading will destroy the in-memory data."));
    EXPECT_THAT(load("", "ny{^End}GONE\r "), HasSubstr("File GONE not found"));
    EXPECT_EQ(describe_entries(), sample_entries);
    EXPECT_TRUE(db_dirty);
}

TEST_F(Database, AFileCutAnywhereIsReportedWithHowFarTheReadingGot) {
    const std::string whole = joined(sample_records);
    std::size_t size = 0;
    for (int record = 0; record < std::ssize(sample_records); ++record) {
        // The numbers are the indexes of the last disk, subdirectory and file begun, with -1 for
        // none. A cut within \ARC, record 4, gives 1, 1, -1.
        const std::string message =
            "Error reading database, nv, ns, nf = " + std::to_string(std::min(record - 1, 1)) +
            ", " + std::to_string(std::clamp(record - 3, -1, 2)) + ", " +
            std::to_string(std::max(record - 6, -1)) + '.';
        // size runs on from record to record, so each length is tried once and belongs to the
        // record in which the file breaks off.
        for (const std::size_t end = size + sample_records[record].size(); size < end; ++size) {
            size_tables(20, 10, 10);
            ASSERT_THAT(load(whole.substr(0, size), "\r "), HasSubstr(message)) << size;
            // A plain load that fails leaves an empty catalogue with its root; a merge that fails,
            // below, takes back what it added.
            ASSERT_EQ(std::tuple(ndisks, nsubdirs, nfiles), std::tuple(0u, 1u, 0u));
            ASSERT_EQ(subdir_names[0].view(), "Root");

            build_sample();
            load(whole.substr(0, size), "y\r ");
            ASSERT_EQ(describe_entries(), sample_entries) << size;
            ASSERT_EQ(std::tuple(ndisks, nsubdirs), std::tuple(2u, 3u));
        }
    }
}

TEST_F(Database, AShortageOfMemoryAtAnyPointRestoresTheCatalogue) {
    build_sample();
    // The buffer, two paths and four texts.
    for (int allocation = 0; allocation < 7; ++allocation) {
        // The catalogue is not rebuilt between rounds, so anything left behind by one failure
        // would show in the next.
        allocations_before_failure = allocation;
        EXPECT_THAT(load(joined(sample_records), "y\r "),
                    HasSubstr("Out of memory in routine getmrv, quit and restart recommended"));
        EXPECT_EQ(describe_entries(), sample_entries);
    }
}

TEST_F(Database, OtherFilesAreRefused) {
    const std::pair<std::string, const char*> cases[] = {
        {"MORVBULK\n5.34\n", "This database requires MORVALIS/Extended"},
        {"a text file\n", "MORVALIS.DIR is not a MORVALIS database!"},
        {header(1, 0, 0) + disk_record("NO ROOT"), "Error reading database"},
        {header(0, 1, 1) + subdir_record(0, "Root") + file_record("A", "", 0, 0),
         "Error reading database"},
    };
    for (const auto& [bytes, message] : cases) {
        // By the time a file is refused the old catalogue has been given up, so OLD is gone and
        // the root alone remains, even where the file itself has no root.
        add_disk("OLD");
        EXPECT_THAT(load(bytes, "n\r "), HasSubstr(message));
        EXPECT_EQ(std::tuple(ndisks, nsubdirs, subdir_names[0].view()), std::tuple(0u, 1u, "Root"));
    }
}

TEST_F(Database, TheTotalsMayReachTheLimitsButNotPassThem) {
    // Each set is one short in a single table: 5 files for 6, 2 subdirectories for 3, 1 disk for
    // 2.
    for (const auto& [files, subdirs, disks] : {std::array{5, 3, 2}, {6, 2, 2}, {6, 3, 1}}) {
        size_tables(files, subdirs, disks);
        EXPECT_THAT(load(joined(sample_records), "\r "),
                    HasSubstr("Database too large, requires 6 files, 3 subdirectories, 2 disks\n"
                              "Configuration info must be changed to read this database."));
    }
    size_tables(6, 3, 2);
    load(joined(sample_records));
    EXPECT_EQ(describe_entries(), sample_entries);
    // In a merge the totals count what is in memory too: 65535 + 6 files, 65535 + 3 - 1
    // subdirectories, as the root is shared, and 65535 + 2 disks. The sums no longer fit 16 bits.
    EXPECT_THAT(load(header(65535, 65535, 65535), "y\r "),
                HasSubstr("requires 65541 files, 65537 subdirectories, 65537 disks"));
}

TEST_F(Database, Release1HasNoCategoriesAndLongCommentsAreCut) {
    const std::string start = disk_record("OLD") + subdir_record(0, "Root");
    // With version 1.00 a file record has one text, the comment, so a single blank completes the
    // second record.
    load(header(1, 1, 2, "1.00") + start + file_record("A", "", 0, 0, "Cnote\n") +
         file_record("B", "", 0, 0, " "));
    EXPECT_THAT(describe_entries(), ElementsAre("OLD:Root:A. =note", "OLD:Root:B."));

    const std::string category(100, 'k');
    // The comment limit is 64: the 62 letters and two blanks fit, and the blanks are then dropped
    // from the end. The category of 100 characters is kept whole.
    const std::string texts = 'C' + std::string(62, 'c') + "  cut off\nC" + category + '\n';
    EXPECT_THAT(load(header(1, 1, 1) + start + file_record("A", "", 0, 0, texts), "n\r "),
                HasSubstr("Warning, long comment(s) were found and truncated"));
    EXPECT_THAT(describe_entries(),
                ElementsAre("OLD:Root:A. =" + std::string(62, 'c') + " #" + category));
}

TEST_F(Database, TheLongestCommentOfTheOtherBuildIsReadToItsEnd) {
    max_comment = 1023;
    const auto with_comment = [](std::size_t length) {
        return header(1, 1, 2) + disk_record("D") + subdir_record(0, "Root") +
               file_record("A", "", 0, 0, 'C' + std::string(length, 'c') + "\nCkind\n") +
               file_record("B", "", 0, 0);
    };
    EXPECT_THAT(load(with_comment(1535), "\r "), HasSubstr("were found and truncated"));
    EXPECT_THAT(describe_entries(),
                ElementsAre("D:Root:A. =" + std::string(1023, 'c') + " #kind", "D:Root:B."));
    // 1535 characters are still read and cut to 1023, with the category after them in its place;
    // one more makes the load fail.
    EXPECT_THAT(load(with_comment(1536), "n\r "), HasSubstr("Error reading database"));
}

TEST_F(Database, BadIndexesAreReportedAndRepaired) {
    const char* const inconsistent =
        "Inconsistent subdirectory info found starting at disk TWO\nContact TALMA for help with data recovery";
    const char* const bad_member =
        "Invalid volume number found for archive file member(s).  Attempting\nrepair,";
    // The altered record is the last, file 5. A member's wrong disk is corrected from its archive,
    // and subdirectory 1, which exists but belongs to ONE, is reported and kept. Where the number
    // leads nowhere usable, the file goes to the root of TWO and a second message asks for the
    // disk to be reindexed, which needs one more key.
    const struct {
        unsigned disk;
        unsigned subdir;
        const char* message;
        bool reindex;
        const char* repaired;
    } cases[] = {
        {MEMBER | 0, 4, bad_member, false, "TWO:\\DOC:B.ZIP/C.DOC"},
        {MEMBER | 0, 2, bad_member, true, "TWO:Root:C.DOC"}, // its archive is on another disk
        {MEMBER | 1, 5, bad_member, true, "TWO:Root:C.DOC"}, // it is its own archive
        {MEMBER | 1, 999, bad_member, true, "TWO:Root:C.DOC"},
        {1, 1, inconsistent, false, "TWO:\\ARC:C.DOC"},
        {1, 999, inconsistent, true, "TWO:Root:C.DOC"},
        {999, 0, inconsistent, true, "TWO:Root:C.DOC"},
    };
    for (const auto& c : cases) {
        size_tables(20, 10, 10);
        lines records = sample_records;
        records.back() = file_record("C", "DOC", c.disk, c.subdir);
        const std::string text = load(joined(records), c.reindex ? "\r  " : "\r ");
        EXPECT_THAT(text, HasSubstr(c.message)) << &c - cases;
        EXPECT_EQ(text.find("Please reindex TWO") != text.npos, c.reindex);
        EXPECT_EQ(describe(5), c.repaired);
    }
}

TEST_F(Database, NoDamagedByteLeavesAnIndexOutsideItsTable) {
    const std::string whole = joined(sample_records);
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Among the values are the newline and the C that steer the reading of texts, and bytes
        // with the top bit set, which can turn a plain file into an archive member.
        for (const char byte : {'\0', '\1', '\n', 'C', '\x80', '\xFF'}) {
            std::string damaged = whole;
            damaged[at] = byte;
            write_file("MORVALIS.DIR", damaged);
            size_tables(20, 10, 10);
            db_name_given = true;
            // How many messages appear depends on the damage, so there are blanks to spare, and
            // those not used are dropped after the load.
            type("    ");
            getmrv(LOAD_DATABASE);
            drop_keys();
            ASSERT_EQ(catalog_faults(), "") << at;
            // Removing the first disk puts the loaded indexes to use, and the tables must be in
            // order after that as well.
            if (ndisks > 0)
                remove_volume(disk_table[0].name, "", 0);
            ASSERT_EQ(catalog_faults(), "") << at;
        }
    }
}

} // namespace
