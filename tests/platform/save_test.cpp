#include "platform/files.h"
#include "platform/printer.h"
#include "platform/save.h"
#include "tests/platform/fixture.h"

#include <iostream>
#include <sstream>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

constexpr mode_t KEPT_MODES[] = {0444, 02640, 02770, 04755, 06750};

std::string octal(mode_t mode) {
    return (std::ostringstream() << std::oct << mode).str();
}

// The mode that a save leaves in a file of `mode` and `owner` in `folder`, or what went wrong: with
// a backup, as the database is saved, or without, as the configuration is.
std::string mode_after_save(const fs::path& folder, mode_t mode, uid_t owner, bool backup) {
    const fs::path saved = folder / "saved.dir";
    fs::remove(folder / "saved.bak");
    fs::remove(saved);
    write_file(saved, "old");
    if (chown(saved.c_str(), owner, getegid()) != 0 || chmod(saved.c_str(), mode) != 0)
        return "not made";
    file_replacement file;
    if (!file.begin(saved.string(), backup ? (folder / "saved.bak").string() : ""))
        return "refused";
    if (!file.stream().write("new") || !file.finish() ||
        file.commit() != file_replacement::result::done)
        return "not saved";
    struct stat info {};
    if (stat(saved.c_str(), &info) != 0 || info.st_uid != owner || read_file(saved) != "new" ||
        (backup && read_file(folder / "saved.bak") != "old"))
        return "other files";
    return octal(info.st_mode & 07777);
}

// Where the save goes ahead, it changes the contents alone; without a backup a read-only file is
// not replaced at all.
std::string mode_expected(mode_t mode, bool backup) {
    return backup || mode & S_IWUSR ? octal(mode) : "refused";
}

// Read-only, setuid and setgid included: the new file has the very mode of the one it replaces.
TEST_F(Files, AReplacementTakesTheExactModeOfTheFileItReplaces) {
    for (const mode_t mode : KEPT_MODES)
        for (const bool backup : {true, false})
            EXPECT_EQ(mode_after_save(".", mode, geteuid(), backup), mode_expected(mode, backup))
                << octal(mode) << (backup ? " with a backup" : "");
}

// The superuser keeps another owner's setuid and setgid, which a change of owner clears, and an
// ordinary user keeps them too, although each write clears them.
TEST_F(Files, TheExactModeIsKeptForAnotherOwnerAndByAnOrdinaryUser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the files of another user need the superuser to make";
    for (const mode_t mode : KEPT_MODES)
        for (const bool backup : {true, false})
            EXPECT_EQ(mode_after_save(".", mode, OTHER_USER, backup), mode_expected(mode, backup))
                << octal(mode) << (backup ? " with a backup" : "");

    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory("mine");
    ASSERT_EQ(chown("mine", ORDINARY_USER, ORDINARY_USER), 0);
    EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {},
                          [] {
                              bool kept = true;
                              for (const mode_t mode : KEPT_MODES)
                                  for (const bool backup : {true, false}) {
                                      const std::string left =
                                          mode_after_save("mine", mode, geteuid(), backup);
                                      if (left != mode_expected(mode, backup)) {
                                          std::cerr << octal(mode)
                                                    << (backup ? " with a backup" : "")
                                                    << " became " << left << '\n';
                                          kept = false;
                                      }
                                  }
                              return kept;
                          }),
              0);
}

// A catalogue that a group shares stays shared when one of its members saves it: the member
// cannot keep the owner, but keeps the group.
TEST_F(Files, AReplacementByAnotherMemberOfItsGroupKeepsTheGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the files of two users need the superuser to make";
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory("shared");
    ASSERT_EQ(chown("shared", OTHER_USER, SHARED_GROUP), 0);
    ASSERT_EQ(chmod("shared", 0770), 0);
    for (const char* backup : {"SHARED\\CATALOG.BAK", ""}) {
        SCOPED_TRACE(*backup ? "with a backup, as the database" : "without, as the configuration");
        write_file("shared/catalog.dir", "old");
        ASSERT_EQ(chown("shared/catalog.dir", OTHER_USER, SHARED_GROUP), 0);
        ASSERT_EQ(chmod("shared/catalog.dir", 0660), 0);
        EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {SHARED_GROUP},
                              [&] {
                                  file_replacement file;
                                  return file.begin("SHARED\\CATALOG.DIR", backup) &&
                                         file.stream().write("new") && file.finish() &&
                                         file.commit() == file_replacement::result::done;
                              }),
                  0);
        struct stat saved {};
        ASSERT_EQ(stat("shared/catalog.dir", &saved), 0);
        EXPECT_EQ(read_file("shared/catalog.dir"), "new");
        EXPECT_EQ(saved.st_uid, ORDINARY_USER);
        EXPECT_EQ(saved.st_gid, SHARED_GROUP);
        EXPECT_EQ(saved.st_mode & 07777, 0660u);
    }
    EXPECT_EQ(read_file("shared/CATALOG.BAK"), "old");
}

constexpr uid_t THIRD_USER = 4104;

// Owner, group and mode, as "4102:4103 2770", or "missing".
std::string permissions_of(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return "missing";
    return std::to_string(info.st_uid) + ':' + std::to_string(info.st_gid) + ' ' +
           octal(info.st_mode & 07777);
}

// How the previous file is kept beside the new one, if at all.
enum class kept_by { nothing, link, copy };
constexpr kept_by BACKUPS[] = {kept_by::nothing, kept_by::link, kept_by::copy};

const char* named(kept_by backup) {
    return backup == kept_by::nothing ? "without a backup"
           : backup == kept_by::link  ? "with a backup linked"
                                      : "with a backup copied";
}

// Saves `path` as `backup` says, with "new" for its contents.
bool save_new(const std::string& path, kept_by backup) {
    file_replacement file;
    const std::string bak =
        backup == kept_by::nothing ? "" : path.substr(0, path.size() - 3) + "bak";
    return file.begin(path, bak) && file.stream().write("new") && file.finish() &&
           file.commit() == file_replacement::result::done;
}

// Whether `user`, a member of `group` and no other, can open the file for `flags`.
bool opens_as(uid_t user, gid_t group, const fs::path& path, int flags) {
    return run_as_user(user, group, {}, [&] {
               const int fd = open(path.c_str(), flags);
               return fd >= 0 && close(fd) == 0;
           }) == 0;
}

// The superuser's own group may not read the file being written, which the finished file keeps
// out: the new file is in that group until it is given the group it keeps.
TEST_F(Files, TheFileBeingWrittenLetsNobodyInThatTheFinishedFileKeepsOut) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the files of another user need the superuser to make";
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const mode_t umask_was = umask(0);
    std::vector<std::string> let_in;
    // Where the temporary is reached before it is given its owner and group, and before it takes
    // its mode.
    fault = [&](file_op op, const std::string& path) {
        for (const int flags : {O_RDONLY, O_WRONLY})
            if ((op == file_op::own || op == file_op::set_mode) &&
                opens_as(THIRD_USER, getegid(), path, flags))
                let_in.push_back(path.substr(path.rfind('/') + 1) +
                                 (flags == O_RDONLY ? " read" : " written"));
        return 0;
    };
    for (const mode_t mode : {0640, 0660})
        for (const kept_by backup : BACKUPS) {
            SCOPED_TRACE(octal(mode) + ' ' + named(backup));
            fs::remove("saved.bak");
            write_file("saved.dir", "old");
            ASSERT_EQ(chown("saved.dir", OTHER_USER, SHARED_GROUP), 0);
            ASSERT_EQ(chmod("saved.dir", mode), 0);
            const auto copied = backup == kept_by::copy ? fault : nullptr;
            if (copied)
                fault = [&](file_op op, const std::string& path) {
                    return op == file_op::link ? EXDEV : copied(op, path);
                };
            EXPECT_TRUE(save_new("saved.dir", backup));
            if (copied)
                fault = copied;
            EXPECT_THAT(let_in, testing::IsEmpty());
            let_in.clear();
            EXPECT_EQ(permissions_of("saved.dir"), "4101:4103 " + octal(mode));
            if (backup == kept_by::copy) {
                EXPECT_EQ(permissions_of("saved.bak"), "4101:4103 " + octal(mode));
            }
        }
    umask(umask_was);
}

// setuid belongs to the owner and setgid to the group: a save that cannot keep one drops its bit,
// and where the group is another, that group gets no more than everyone else. Whoever the owner or
// the group kept out stays out, though they now fall among everyone else; and setgid goes where
// the saver may not hold it, as in a directory that gives new files its group. So does the copy
// that keeps the previous file, where it cannot be linked.
TEST_F(Files, SetuidAndSetgidGoWithTheOwnerAndTheGroupTheyBelongTo) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the files of two users need the superuser to make";
    open_folder();
    ASSERT_EQ(chown("open", OTHER_USER, SHARED_GROUP), 0);
    const struct {
        const char* saver;
        std::vector<gid_t> groups;
        mode_t mode;
        const char* left;
        mode_t directory = 0777;
    } cases[] = {
        {"a member of the group", {SHARED_GROUP}, 06770, "4102:4103 2770"},
        {"another user", {}, 02664, "4102:4102 644"},
        {"another user", {}, 04666, "4102:4102 666"},
        {"another user, where the group may not read", {}, 0604, "4102:4102 600"},
        {"another user, where the owner may do nothing", {}, 0046, "4102:4102 0"},
        {"another user, in a setgid directory of the file's group",
         {},
         02664,
         "4102:4103 664",
         02777},
    };
    for (const auto& c : cases)
        for (const kept_by backup : BACKUPS) {
            SCOPED_TRACE(std::string(c.saver) + ' ' + octal(c.mode) + ' ' + named(backup));
            ASSERT_EQ(chmod("open", c.directory), 0);
            fs::remove("open/saved.bak");
            write_file("open/saved.dir", "old");
            ASSERT_EQ(chown("open/saved.dir", OTHER_USER, SHARED_GROUP), 0);
            ASSERT_EQ(chmod("open/saved.dir", c.mode), 0);
            const bool writable = c.mode & (c.groups.empty() ? S_IWOTH : S_IWGRP);
            fault = [&](file_op op, const std::string&) {
                return op == file_op::link && backup == kept_by::copy ? EXDEV : 0;
            };
            const int saved = run_as_user(ORDINARY_USER, ORDINARY_USER, c.groups,
                                          [&] { return save_new("open/saved.dir", backup); });
            if (backup == kept_by::nothing && !writable) {
                EXPECT_NE(saved, 0);
                continue;
            }
            ASSERT_EQ(saved, 0);
            EXPECT_EQ(permissions_of("open/saved.dir"), c.left);
            // A link keeps the previous file itself; the protected links of the kernel may
            // refuse one to a file the user cannot write, which is then copied.
            struct stat kept {};
            ASSERT_EQ(stat("open/saved.bak", &kept) == 0, backup != kept_by::nothing);
            if (backup != kept_by::nothing && kept.st_uid == ORDINARY_USER) {
                EXPECT_EQ(permissions_of("open/saved.bak"), c.left);
            }
        }
}

// The access ACL as getfacl writes it, without the header; empty where it cannot be read.
std::string acl_of(const fs::path& path) {
    const auto listed = run_command("getfacl -cp " + shell_word(path) + " 2>/dev/null");
    return listed.status == 0 ? listed.output : "";
}

bool set_acl(const std::string& options, const fs::path& path) {
    return run_command("setfacl " + options + ' ' + shell_word(path) + " 2>/dev/null").status == 0;
}

// Empty where files of other users with ACLs can be made here, else why they cannot.
std::string why_no_acls() {
    if (geteuid() != 0)
        return "the files of other users need the superuser to make";
    write_file("probe", "");
    return set_acl("-m u:4104:r", "probe") ? "" : "no ACLs here";
}

// Who may read and who may write is the same before and after a save: the access ACL is carried
// over exactly, and where there was none, the directory's default ACL hands none down.
TEST_F(Files, AReplacementKeepsTheAccessAclAndTakesNoneFromItsDirectory) {
    if (const std::string why = why_no_acls(); !why.empty())
        GTEST_SKIP() << why;
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory("plain");
    fs::create_directory("inherits");
    ASSERT_TRUE(set_acl("-d -m u:4104:rw", "inherits"));
    const struct {
        const char* file;
        const char* folder;
        const char* acl;
        bool third_user_writes;
    } cases[] = {
        {"with an ACL", "plain", "-m u:4104:rw,g::r,m::rw", true},
        {"with an ACL, in a directory that hands another down", "inherits",
         "-m u:4104:rw,g::r,m::rw", true},
        {"without one, in a directory that hands one down", "inherits", "-b", false},
    };
    for (const auto& c : cases)
        for (const kept_by backup : BACKUPS) {
            SCOPED_TRACE(std::string(c.file) + ' ' + named(backup));
            const fs::path saved = fs::path(c.folder) / "saved.dir";
            fs::remove(fs::path(c.folder) / "saved.bak");
            write_file(saved, "old");
            ASSERT_EQ(chown(saved.c_str(), OTHER_USER, SHARED_GROUP), 0);
            ASSERT_EQ(chmod(saved.c_str(), 0640), 0);
            ASSERT_TRUE(set_acl(c.acl, saved));
            const std::string before = acl_of(saved);
            fault = [&](file_op op, const std::string&) {
                return op == file_op::link && backup == kept_by::copy ? EXDEV : 0;
            };
            ASSERT_TRUE(save_new(saved.string(), backup));
            EXPECT_EQ(acl_of(saved), before);
            if (backup == kept_by::copy) {
                EXPECT_EQ(acl_of(fs::path(c.folder) / "saved.bak"), before);
            }
            EXPECT_EQ(opens_as(THIRD_USER, THIRD_USER, saved, O_WRONLY), c.third_user_writes);
            EXPECT_EQ(opens_as(THIRD_USER, THIRD_USER, saved, O_RDONLY), c.third_user_writes);
            // The group may read, but not write.
            EXPECT_TRUE(opens_as(ORDINARY_USER, SHARED_GROUP, saved, O_RDONLY));
            EXPECT_FALSE(opens_as(ORDINARY_USER, SHARED_GROUP, saved, O_WRONLY));
        }
}

// What the owning group may do, as getfacl shows it: "r--", say.
std::string group_rights(const fs::path& path) {
    const std::string acl = acl_of(path);
    const std::size_t at = acl.find("group::");
    if (at == std::string::npos)
        return "unknown";
    const std::string line = acl.substr(at, acl.find('\n', at) - at);
    const std::size_t effective = line.find("#effective:");
    return effective == std::string::npos ? line.substr(7, 3) : line.substr(effective + 11, 3);
}

// Where the group cannot be kept, the group that the file has instead holds at no instant the
// rights of the one it had, which an ACL's mask would give it until the mode is set; it gets what
// everyone else gets, through its own entry, so that the mask, and with it what the users and
// groups that the ACL names may do, stays as it was. The members of the group that is not kept now
// fall among everyone else, who get no more than the group's own entry let them.
TEST_F(Files, AnAclWhoseGroupIsNotKeptLetsTheNewGroupInAtNoInstant) {
    if (const std::string why = why_no_acls(); !why.empty())
        GTEST_SKIP() << why;
    constexpr gid_t NAMED_GROUP = 4108;
    constexpr uid_t IN_NAMED_GROUP = 4105;
    open_folder();
    const struct {
        const char* acl;
        const char* left;
        const char* acl_left;
        // Who may open the new file for what: a user, their one group, the flags.
        std::vector<std::tuple<uid_t, gid_t, int, bool>> opens;
    } cases[] = {
        {"-m u:4104:rw,g:4108:rw,g::rw,m::rw",
         "4102:4102 664",
         "user::rw-\nuser:4104:rw-\ngroup::r--\ngroup:4108:rw-\nmask::rw-\nother::r--\n\n",
         {{THIRD_USER, THIRD_USER, O_WRONLY, true},
          {IN_NAMED_GROUP, NAMED_GROUP, O_WRONLY, true},
          {IN_NAMED_GROUP, ORDINARY_USER, O_WRONLY, false},
          {IN_NAMED_GROUP, ORDINARY_USER, O_RDONLY, true}}},
        {"-m u:4104:rw,g::-,m::rw",
         "4102:4102 660",
         "user::rw-\nuser:4104:rw-\ngroup::---\nmask::rw-\nother::---\n\n",
         {{THIRD_USER, THIRD_USER, O_WRONLY, true},
          {IN_NAMED_GROUP, SHARED_GROUP, O_RDONLY, false},
          {IN_NAMED_GROUP, ORDINARY_USER, O_RDONLY, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acl);
        write_file("open/saved.dir", "old");
        ASSERT_EQ(chown("open/saved.dir", OTHER_USER, SHARED_GROUP), 0);
        ASSERT_EQ(chmod("open/saved.dir", 0664), 0);
        ASSERT_TRUE(set_acl("-b", "open/saved.dir") && set_acl(c.acl, "open/saved.dir"));
        EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {},
                              [&] {
                                  bool private_enough = true;
                                  // Before the owner is given, and before the mode is set.
                                  fault = [&](file_op op, const std::string& path) {
                                      if ((op == file_op::own || op == file_op::set_mode) &&
                                          group_rights(path).find('w') != std::string::npos) {
                                          std::cerr << path << " let its group write\n";
                                          private_enough = false;
                                      }
                                      return 0;
                                  };
                                  return save_new("open/saved.dir", kept_by::link) &&
                                         private_enough;
                              }),
                  0);
        EXPECT_EQ(permissions_of("open/saved.dir"), c.left);
        EXPECT_EQ(acl_of("open/saved.dir"), c.acl_left);
        for (const auto& [user, group, flags, opens] : c.opens)
            EXPECT_EQ(opens_as(user, group, "open/saved.dir", flags), opens)
                << user << ':' << group << (flags == O_RDONLY ? " reads" : " writes");
    }
}

// The ACL is read by name, after the mode and the owner were looked at: a file that another user
// puts in the place of the database meanwhile, even for a moment, lends the new file nothing, and
// the save does not begin.
TEST_F(Files, AFileSwappedInWhileTheAclIsReadLendsTheNewFileNothing) {
    if (const std::string why = why_no_acls(); !why.empty())
        GTEST_SKIP() << why;
    open_folder();
    const auto swap = [] {
        fs::rename("open/saved.dir", "open/was");
        fs::rename("open/theirs", "open/saved.dir");
        fs::rename("open/was", "open/theirs");
    };
    const struct {
        const char* when;
        file_op at;
        bool back; // at the next read of the ACL
    } cases[] = {
        {"before the new file is given its owner", file_op::own, false},
        {"as the ACL is read", file_op::get_acl, false},
        {"as the ACL is read, and back again at once", file_op::get_acl, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        for (const char* name : {"open/saved.dir", "open/theirs"})
            fs::remove(name);
        write_file("open/theirs", "theirs");
        ASSERT_EQ(chown("open/theirs", THIRD_USER, THIRD_USER), 0);
        ASSERT_TRUE(set_acl("-m u:4104:rw", "open/theirs"));
        write_file("open/saved.dir", "old");
        ASSERT_EQ(chmod("open/saved.dir", 0640), 0);
        // A file's time of change is kept to the clock's tick: the swap must come in a later one.
        struct stat made {};
        ASSERT_EQ(stat("open/saved.dir", &made), 0);
        for (timespec now{}; clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                             std::pair(now.tv_sec, now.tv_nsec) <=
                                 std::pair(made.st_ctim.tv_sec, made.st_ctim.tv_nsec);)
            usleep(1000);
        int calls = 0;
        fault = [&](file_op op, const std::string&) {
            if (op == c.at && (calls++ == 0 || (c.back && calls == 2)))
                swap();
            return 0;
        };
        EXPECT_FALSE(file_replacement().begin("open/saved.dir", "open/saved.bak"));
        fault = nullptr;
        EXPECT_THAT(names_in("open"), ElementsAre("saved.dir", "theirs"));
    }
}

// For anyone but the superuser, the kernel says what may be written, ACLs included: an ACL that
// lets a user write a file that the bits keep from them lets them write over it, erase it as a
// .BAK and print to it; without it they stay kept out.
TEST_F(Files, AnOrdinaryUserWritesWhatAnAclLetsThemWrite) {
    if (const std::string why = why_no_acls(); !why.empty())
        GTEST_SKIP() << why;
    open_folder();
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "with an ACL that grants writing" : "without");
        for (const char* name : {"open/export.txt", "open/saved.bak", "open/port"}) {
            write_file(name, "kept");
            ASSERT_EQ(chown(name, OTHER_USER, OTHER_USER), 0);
            ASSERT_EQ(chmod(name, 0644), 0);
            ASSERT_TRUE(set_acl(granted ? "-m u:4102:rw" : "-b", name));
        }
        write_file("open/saved.dir", "old");
        ASSERT_EQ(chown("open/saved.dir", ORDINARY_USER, ORDINARY_USER), 0);
        EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {},
                              [] {
                                  dos_stream out =
                                      dos_create("OPEN\\EXPORT.TXT", stream_mode::binary);
                                  return out && out.write("new") && out.close();
                              }),
                  granted ? 0 : 1);
        EXPECT_EQ(read_file("open/export.txt"), granted ? "new" : "kept");
        EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {},
                              [] {
                                  file_replacement file;
                                  return file.begin("OPEN\\SAVED.DIR", "OPEN\\SAVED.BAK") &&
                                         file.finish() &&
                                         file.commit() == file_replacement::result::done;
                              }),
                  granted ? 0 : 1);
        EXPECT_EQ(read_file("open/saved.bak"), granted ? "old" : "kept");
        setenv("MRVPORT_LPT2", (fs::current_path() / "open/port").c_str(), 1);
        EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {},
                              [&] {
                                  dos_stream port = dos_open_printer("LPT2", false);
                                  return granted ? port && port.write("n") && port.close()
                                                 : !port && take_error() == DEVICE_NOT_READY;
                              }),
                  0);
        EXPECT_EQ(read_file("open/port"), granted ? "keptn" : "kept");
    }
}

// In a sticky directory only the owner of a file or of the directory may replace the file. Where
// the saver is neither, nothing is linked or written, and nothing new is left.
TEST_F(Files, ASaveThatNoRenameCouldFinishInAStickyDirectoryIsRefusedAtOnce) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the files of other users need the superuser to make";
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    constexpr uid_t NONE = 0; // no .BAK there before
    const struct {
        const char* owners;
        uid_t directory;
        uid_t file;
        uid_t bak;
        bool saved_alone;
        bool saved_with_bak;
    } cases[] = {
        {"neither is the saver's", OTHER_USER, OTHER_USER, NONE, false, false},
        {"the directory is the saver's", ORDINARY_USER, OTHER_USER, NONE, true, true},
        {"the file is the saver's", OTHER_USER, ORDINARY_USER, NONE, true, true},
        {"the file is the saver's, its .BAK another's", OTHER_USER, ORDINARY_USER, OTHER_USER, true,
         false},
    };
    for (const auto& c : cases)
        for (const kept_by backup : {kept_by::nothing, kept_by::link}) {
            SCOPED_TRACE(std::string(c.owners) + ' ' + named(backup));
            fs::remove_all("sticky");
            fs::create_directory("sticky");
            ASSERT_EQ(chown("sticky", c.directory, SHARED_GROUP), 0);
            ASSERT_EQ(chmod("sticky", 01777), 0);
            std::vector<std::string> left = {"saved.dir"};
            for (const auto& [name, owner] : {std::pair{"saved.dir", c.file}, {"saved.bak", c.bak}})
                if (owner != NONE) {
                    const fs::path made = fs::path("sticky") / name;
                    write_file(made, "old");
                    ASSERT_EQ(chown(made.c_str(), owner, SHARED_GROUP), 0);
                    ASSERT_EQ(chmod(made.c_str(), 0660), 0);
                }
            const bool saved = backup == kept_by::nothing ? c.saved_alone : c.saved_with_bak;
            // A refused save makes, links and writes nothing, not even for a moment.
            EXPECT_EQ(run_as_user(ORDINARY_USER, ORDINARY_USER, {SHARED_GROUP},
                                  [&] {
                                      bool made = false;
                                      fault = [&](file_op op, const std::string&) {
                                          made |= op == file_op::create || op == file_op::link;
                                          return 0;
                                      };
                                      return save_new("sticky/saved.dir", backup) == saved &&
                                             (saved || !made);
                                  }),
                      0);
            EXPECT_EQ(read_file("sticky/saved.dir"), saved ? "new" : "old");
            if (c.bak != NONE || (saved && backup == kept_by::link))
                left.insert(left.begin(), "saved.bak");
            EXPECT_EQ(names_in("sticky"), left);
        }
}

} // namespace
