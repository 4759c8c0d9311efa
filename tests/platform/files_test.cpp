/*
 * Checks the DOS-style calls for files, printers, free space and labels against host directories
 * that stand for drives. Tests set up host files, permissions or injected errors, call by DOS
 * path, and compare the result with the host file and the device error. Reading that error with
 * take_error also resets it, so a check sees what was raised since the last one.
 */
#include "platform/deverror.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/label.h"
#include "platform/printer.h"
#include "platform/search.h"
#include "tests/platform/fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST_F(Files, AreCreatedRenamedAndDeleted) {
    dos_stream file = dos_create("A:\\Mixed.Txt", stream_mode::text);
    EXPECT_TRUE(file.write("one\ntwo\n") && file.close());
    EXPECT_EQ(read_file(drive('A') / "Mixed.Txt"), "one\r\ntwo\r\n");

    // The same file under its DOS name, not a second one.
    EXPECT_TRUE(dos_create("A:\\MIXED.TXT", stream_mode::binary).write("new"));
    // In lower case on the host, so the rename has to notice a name in use whatever its case.
    write_file(drive('A') / "taken", "");
    EXPECT_FALSE(dos_rename("A:MIXED.TXT", "A:TAKEN"));
    EXPECT_TRUE(dos_rename("A:MIXED.TXT", "A:OTHER"));
    EXPECT_EQ(read_file(drive('A') / "OTHER"), "new");

    // On the host the permissions of the directory decide about a deletion. Refusing it for a
    // read-only file is the DOS rule.
    fs::permissions(drive('A') / "taken", fs::perms::owner_read);
    EXPECT_FALSE(dos_delete("A:TAKEN"));
    EXPECT_FALSE(dos_create("A:TAKEN", stream_mode::binary));
    EXPECT_TRUE(dos_delete("A:OTHER"));
    EXPECT_THAT(names_in(drive('A')), ElementsAre("taken"));
}

TEST_F(Files, ATextStreamReadsDosLineEnds) {
    // A pair of \r\n becomes one line end, a lone \r stays, and 0x1A ends the text: 11 bytes are
    // stored and 5 are read.
    write_file("TEXT", "a\r\nb\rc\x1Ajunk");
    std::string text(20, '\0');
    text.resize(dos_open("TEXT", stream_mode::text).read(text.data(), text.size()));
    EXPECT_EQ(text, "a\nb\rc");
}

// A printer's port that names a file the user may not write is a printer that is not ready, for
// an ordinary user as for the superuser, and the file stays as it is.
TEST_F(Files, APortThatIsAReadOnlyFileIsNotReady) {
    write_file("port", "kept");
    fs::permissions("port", fs::perms::owner_read);
    setenv("MRVPORT_LPT2", (fs::current_path() / "port").c_str(), 1);
    if (geteuid() == 0) {
        // An ordinary user's own read-only file, which the open itself would refuse.
        fs::permissions(scratch.path,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        // Only the superuser can give the file away, which is why this part depends on the user
        // running the test.
        ASSERT_EQ(chown("port", ORDINARY_USER, ORDINARY_USER), 0);
        EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {},
                              [] {
                                  return !dos_open_printer("LPT2", false) &&
                                         take_error() == DEVICE_NOT_READY;
                              }),
                  0);
    }
    // Permission bits do not stop an open by the superuser, so for that user the refusal has to
    // come from looking at the file's mode.
    EXPECT_FALSE(dos_open_printer("LPT2", false));
    EXPECT_EQ(take_error(), DEVICE_NOT_READY);
    EXPECT_EQ(read_file("port"), "kept");
}

TEST_F(Files, HostErrorsBecomeDeviceErrorsOrOrdinaryFailures) {
    // Errors that tell of the drive's state reach the critical handler. A missing file, denied
    // access and a full disk just make the call fail.
    const std::pair<int, int> cases[] = {
        {EROFS, DEVICE_WRITE_PROTECT}, {ENOMEDIUM, DEVICE_NOT_READY}, {EIO, DEVICE_GENERAL_FAILURE},
        {ENOENT, NO_DEVICE_ERROR},     {EACCES, NO_DEVICE_ERROR},     {ENOSPC, NO_DEVICE_ERROR},
    };
    for (const auto& c : cases) {
        // A value other than 0 becomes the host error of that operation; 0 lets the others go on.
        fault = [&](file_op op, const std::string&) { return op == file_op::create ? c.first : 0; };
        EXPECT_FALSE(dos_create("A:X", stream_mode::binary));
        EXPECT_EQ(take_error(), c.second) << c.first;
    }

    dir_search search;
    // A letter with no drive behind it fails without a device error, while a drive whose directory
    // has gone, as below, is not ready.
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
    // In 32 bits this would wrap round to 65536 bytes free, so the figure has to be held at the
    // top instead.
    disk_free = (std::uint64_t{1} << 32) + 65536;
    space = dos_disk_space(0).value();
    // A little below 2^32, which leaves room for rounding to whole clusters.
    EXPECT_GT(space.bytes_in(space.total_clusters), 4290000000u);
    EXPECT_GT(space.bytes_in(space.free_clusters), 4290000000u);

    disk_free = 0; // full, which is not the same as of unknown size
    EXPECT_NE(dos_disk_space(0)->total_clusters, UNKNOWN_CLUSTERS);
}

TEST_F(Files, ALabelIsWrittenReadAndNeverListed) {
    EXPECT_FALSE(dos_read_label(0));
    // A label is a field of 11 bytes filled up with blanks, and its bytes, such as 0x90 here, come
    // back unchanged.
    const volume_label label{"CAF\x90 1     ", {0x1D4A, 0x6000}};
    ASSERT_TRUE(dos_write_label(0, label));
    EXPECT_EQ(dos_read_label(0)->name, label.name);
    EXPECT_EQ(dos_read_label(0)->stamp, label.stamp);
    dir_search search;
    // The label is kept in .morvalis-label, and a search for hidden files would list that name if
    // it were not left out.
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
    // The line end is dropped and the name filled up to 11 characters.
    EXPECT_EQ(by_hand("By hand\r\n"), "By hand    ");
    // At 14 characters the text is too long. Six are kept, and a tilde and four characters drawn
    // from the whole text make 11, so two long labels with the same start still differ.
    EXPECT_THAT(by_hand("Backup 2023-01"), testing::MatchesRegex("Backup~[0-9A-Z]{4}"));
    EXPECT_NE(by_hand("Backup 2023-01"), by_hand("Backup 2023-02"));
}

TEST_F(Files, AMountPointHasTheLabelOfItsDevice) {
    const fs::path links = scratch / "by-label";
    fs::create_directory(links);
    struct stat root {};
    ASSERT_EQ(stat("/", &root), 0);
    // The node gets the device number of the root directory, which is what ties the two together.
    // Its name spells the blank as \x20, as udev does.
    if (mknod((links / "MY\\x20DISK").c_str(), S_IFBLK, root.st_dev) != 0)
        GTEST_SKIP() << "this user cannot make device nodes";
    host.device_labels = links.c_str();

    insert_disk('A', "/");
    EXPECT_EQ(dos_read_label(0).value().name, "MY DISK    ");
    EXPECT_FALSE(dos_read_label(1)); // not a mount point
}

} // namespace
