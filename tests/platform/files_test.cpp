#include "platform/deverror.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/label.h"
#include "platform/search.h"
#include "tests/support/fixture.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int NO_DEVICE_ERROR = -1;
int last_device_error = NO_DEVICE_ERROR;

class Files : public MachineTest {
protected:
    Files() {
        dos_set_critical_handler([](int code) { return last_device_error = code; });
    }
    static int take_error() { return std::exchange(last_device_error, NO_DEVICE_ERROR); }
};

TEST_F(Files, AreCreatedRenamedAndDeleted) {
    dos_stream file = dos_create("A:\\Mixed.Txt", stream_mode::text);
    EXPECT_TRUE(file.write("one\ntwo\n") && file.close());
    EXPECT_EQ(read_file(drive('A') / "Mixed.Txt"), "one\r\ntwo\r\n");

    // The same file under its DOS name, not a second one.
    EXPECT_TRUE(dos_create("A:\\MIXED.TXT", stream_mode::binary).write("new"));
    write_file(drive('A') / "taken", "");
    EXPECT_FALSE(dos_rename("A:MIXED.TXT", "A:TAKEN"));
    EXPECT_TRUE(dos_rename("A:MIXED.TXT", "A:OTHER"));
    EXPECT_EQ(read_file(drive('A') / "OTHER"), "new");

    fs::permissions(drive('A') / "taken", fs::perms::owner_read);
    EXPECT_FALSE(dos_delete("A:TAKEN"));
    EXPECT_FALSE(dos_create("A:TAKEN", stream_mode::binary));
    EXPECT_TRUE(dos_delete("A:OTHER"));
    EXPECT_THAT(names_in(drive('A')), ElementsAre("taken"));
}

TEST_F(Files, ATextStreamReadsDosLineEnds) {
    write_file("TEXT", "a\r\nb\rc\x1Ajunk");
    std::string text(20, '\0');
    text.resize(dos_open("TEXT", stream_mode::text).read(text.data(), text.size()));
    EXPECT_EQ(text, "a\nb\rc");
}

TEST_F(Files, AReplacementKeepsThePermissionsAndLeavesNothingWhenAbandoned) {
    write_file("private.dir", "old");
    fs::permissions("private.dir", fs::perms::owner_read | fs::perms::owner_write);
    {
        file_replacement abandoned;
        ASSERT_TRUE(abandoned.begin("PRIVATE.DIR") && abandoned.stream().write("half"));
    }
    EXPECT_EQ(read_file("private.dir"), "old");

    file_replacement file;
    ASSERT_TRUE(file.begin("PRIVATE.DIR") && file.stream().write("new") && file.finish());
    EXPECT_EQ(file.commit(), file_replacement::result::done);
    EXPECT_EQ(read_file("private.dir"), "new");
    EXPECT_EQ(fs::status("private.dir").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(names_in("."), ElementsAre("private.dir"));
}

// The backup has no say in what the new file is, whatever it is or whoever owns it.
TEST_F(Files, AReplacementTakesTheModeAndOwnerOfTheFileItReplaces) {
    write_file(scratch / "elsewhere", "");
    const bool root = geteuid() == 0;
    const struct {
        const char* backup;
        std::function<void()> make;
    } cases[] = {
        {"a link to a file elsewhere",
         [&] { fs::create_symlink(scratch / "elsewhere", "SAVED.BAK"); }},
        {"a file open to all and owned by another user",
         [&] {
             write_file("SAVED.BAK", "older");
             fs::permissions("SAVED.BAK", fs::perms::all & ~fs::perms::owner_exec);
             if (root) {
                 ASSERT_EQ(chown("SAVED.BAK", 65534, 65534), 0);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backup);
        fs::remove("SAVED.BAK");
        write_file("SAVED.DIR", "old");
        fs::permissions("SAVED.DIR", fs::perms::owner_read | fs::perms::owner_write);
        c.make();
        file_replacement file;
        ASSERT_TRUE(file.begin("SAVED.DIR", "SAVED.BAK") && file.stream().write("new") &&
                    file.finish());
        EXPECT_EQ(file.commit(), file_replacement::result::done);
        struct stat saved {};
        ASSERT_EQ(stat("SAVED.DIR", &saved), 0);
        EXPECT_EQ(saved.st_mode & 07777, 0600u);
        EXPECT_EQ(saved.st_uid, geteuid());
        EXPECT_EQ(read_file("SAVED.BAK"), "old");
    }

    // A file that was not there is as open as the user's umask lets it be.
    const mode_t umask_was = umask(027);
    file_replacement file;
    ASSERT_TRUE(file.begin("FRESH.DIR", "FRESH.BAK") && file.finish());
    EXPECT_EQ(file.commit(), file_replacement::result::done);
    umask(umask_was);
    EXPECT_EQ(fs::status("FRESH.DIR").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Read-only, setuid and setgid included, whoever owns it: a save changes the contents alone.
TEST_F(Files, AReplacementTakesTheExactModeOfTheFileItReplaces) {
    const bool root = geteuid() == 0;
    const struct {
        mode_t mode;
        uid_t owner;
    } cases[] = {
        {0444, geteuid()},
        {02640, geteuid()},
        {04755, root ? 65534 : geteuid()},
        {06750, root ? 65534 : geteuid()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << c.mode << " owned by " << std::dec << c.owner);
        fs::remove("SAVED.BAK");
        fs::remove("SAVED.DIR");
        write_file("SAVED.DIR", "old");
        ASSERT_EQ(chown("SAVED.DIR", c.owner, getegid()), 0);
        ASSERT_EQ(chmod("SAVED.DIR", c.mode), 0);
        for (const char* backup : {"SAVED.BAK", ""}) {
            file_replacement file;
            const bool begun = file.begin("SAVED.DIR", backup);
            // Without a backup, as for the configuration, a read-only file is not replaced.
            if (!*backup && !(c.mode & S_IWUSR)) {
                EXPECT_FALSE(begun);
                continue;
            }
            ASSERT_TRUE(begun && file.stream().write("new") && file.finish());
            EXPECT_EQ(file.commit(), file_replacement::result::done);
            struct stat saved {};
            ASSERT_EQ(stat("SAVED.DIR", &saved), 0);
            EXPECT_EQ(saved.st_mode & 07777, c.mode) << std::oct << (saved.st_mode & 07777);
            EXPECT_EQ(saved.st_uid, c.owner);
            EXPECT_EQ(read_file("SAVED.DIR"), "new");
        }
        EXPECT_EQ(read_file("SAVED.BAK"), "old");
        EXPECT_THAT(names_in("."), ElementsAre("SAVED.BAK", "SAVED.DIR"));
    }
    if (!root)
        GTEST_SKIP() << "files of another owner need the superuser";
}

// A catalogue that a group shares stays shared when one of its members saves it: the member
// cannot keep the owner, but keeps the group.
TEST_F(Files, AReplacementByAnotherMemberOfItsGroupKeepsTheGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the files of two users need the superuser to make";
    constexpr uid_t OWNER = 4101;
    constexpr uid_t MEMBER = 4102;
    constexpr gid_t SHARED = 4103;
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory("shared");
    ASSERT_EQ(chown("shared", OWNER, SHARED), 0);
    ASSERT_EQ(chmod("shared", 0770), 0);
    for (const char* backup : {"SHARED\\CATALOG.BAK", ""}) {
        SCOPED_TRACE(*backup ? "with a backup, as the database" : "without, as the configuration");
        write_file("shared/catalog.dir", "old");
        ASSERT_EQ(chown("shared/catalog.dir", OWNER, SHARED), 0);
        ASSERT_EQ(chmod("shared/catalog.dir", 0660), 0);
        const pid_t child = fork();
        if (child == 0) {
            const gid_t groups[] = {SHARED};
            if (setgroups(1, groups) != 0 || setgid(MEMBER) != 0 || setuid(MEMBER) != 0)
                _exit(2);
            file_replacement file;
            _exit(file.begin("SHARED\\CATALOG.DIR", backup) && file.stream().write("new") &&
                          file.finish() && file.commit() == file_replacement::result::done
                      ? 0
                      : 1);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(status, 0);
        struct stat saved {};
        ASSERT_EQ(stat("shared/catalog.dir", &saved), 0);
        EXPECT_EQ(read_file("shared/catalog.dir"), "new");
        EXPECT_EQ(saved.st_uid, MEMBER);
        EXPECT_EQ(saved.st_gid, SHARED);
        EXPECT_EQ(saved.st_mode & 07777, 0660u);
    }
    EXPECT_EQ(read_file("shared/CATALOG.BAK"), "old");
}

TEST_F(Files, HostErrorsBecomeDeviceErrorsOrOrdinaryFailures) {
    const std::pair<int, int> cases[] = {
        {EROFS, DEVICE_WRITE_PROTECT}, {ENOMEDIUM, DEVICE_NOT_READY}, {EIO, DEVICE_GENERAL_FAILURE},
        {ENOENT, NO_DEVICE_ERROR},     {EACCES, NO_DEVICE_ERROR},     {ENOSPC, NO_DEVICE_ERROR},
    };
    for (const auto& c : cases) {
        fault = [&](file_op op, const std::string&) { return op == file_op::create ? c.first : 0; };
        EXPECT_FALSE(dos_create("A:X", stream_mode::binary));
        EXPECT_EQ(take_error(), c.second) << c.first;
    }

    dir_search search;
    EXPECT_FALSE(dos_disk_space('Q' - 'A'));
    EXPECT_EQ(take_error(), NO_DEVICE_ERROR);
    fs::remove(drive('A'));
    EXPECT_FALSE(dos_find_first(search, "A:\\*.*", 0));
    EXPECT_EQ(take_error(), DEVICE_NOT_READY);
}

TEST_F(Files, FreeSpaceIsExactForAFloppyAndSaturatesForALargeDisk) {
    auto space = dos_disk_space(0).value();
    EXPECT_EQ(space.bytes_in(space.total_clusters), 1457664u);
    EXPECT_EQ(space.bytes_in(space.free_clusters), 512000u);

    disk_total = std::uint64_t{5} << 40;
    disk_free = (std::uint64_t{1} << 32) + 65536;
    space = dos_disk_space(0).value();
    EXPECT_GT(space.bytes_in(space.total_clusters), 4290000000u);
    EXPECT_GT(space.bytes_in(space.free_clusters), 4290000000u);

    disk_free = 0; // full, which is not the same as of unknown size
    EXPECT_NE(dos_disk_space(0)->total_clusters, UNKNOWN_CLUSTERS);
}

TEST_F(Files, ALabelIsWrittenReadAndNeverListed) {
    EXPECT_FALSE(dos_read_label(0));
    const volume_label label{"CAF\x90 1     ", {0x1D4A, 0x6000}};
    ASSERT_TRUE(dos_write_label(0, label));
    EXPECT_EQ(dos_read_label(0)->name, label.name);
    EXPECT_EQ(dos_read_label(0)->stamp, label.stamp);
    dir_search search;
    EXPECT_FALSE(dos_find_first(search, "A:\\*.*", ATTR_HIDDEN));

    fs::permissions(drive('A'), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(dos_write_label(0, {"OTHER      ", {}}));
    EXPECT_EQ(take_error(), DEVICE_WRITE_PROTECT);
    EXPECT_EQ(dos_read_label(0)->name, label.name);
    fs::permissions(drive('A'), fs::perms::owner_all);

    const auto by_hand = [&](const char* text) {
        write_file(drive('B') / ".morvalis-label", text);
        return dos_read_label(1).value().name;
    };
    EXPECT_EQ(by_hand("By hand\r\n"), "By hand    ");
    EXPECT_THAT(by_hand("Backup 2023-01"), testing::MatchesRegex("Backup~[0-9A-Z]{4}"));
    EXPECT_NE(by_hand("Backup 2023-01"), by_hand("Backup 2023-02"));
}

TEST_F(Files, AMountPointHasTheLabelOfItsDevice) {
    const fs::path links = scratch / "by-label";
    fs::create_directory(links);
    struct stat root {};
    ASSERT_EQ(stat("/", &root), 0);
    if (mknod((links / "MY\\x20DISK").c_str(), S_IFBLK, root.st_dev) != 0)
        GTEST_SKIP() << "this user cannot make device nodes";
    host.device_labels = links.c_str();

    insert_disk('A', "/");
    EXPECT_EQ(dos_read_label(0).value().name, "MY DISK    ");
    EXPECT_FALSE(dos_read_label(1)); // not a mount point
}

} // namespace
