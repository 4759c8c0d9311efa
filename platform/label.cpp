/*
 * Finds a drive's volume label and writes a new one. Reading tries the label file first and then
 * looks for the mounted device among the host's label links; label_name gives the names from both
 * the same fixed width. Writing takes the padding off, adds a date line in the form that
 * parse_stamp reads, and puts the file in place through file_replacement.
 */
#include "platform/label.h"

#include "platform/codepage.h"
#include "platform/deverror.h"
#include "platform/files.h"
#include "platform/resolve.h"
#include "platform/save.h"

#include <array>
#include <charconv>

namespace {

std::string label_path(int drive) {
    return std::string{static_cast<char>('A' + drive), ':', '\\'} + std::string(LABEL_FILE);
}

// A disk replaces the catalogued one of the same name, so "Backup 2023-01" and "Backup 2023-02"
// must not both be cut to "Backup 2023": a label too long ends in a digest of all of it.
std::string label_name(std::string_view utf8) {
    // The length 3 is needed to make the NUL one of the characters searched for.
    utf8 = utf8.substr(0, utf8.find_first_of({"\r\n\0", 3}));
    // For a text of blanks only, npos + 1 is 0, so the name becomes empty and is then padded to 11
    // blanks.
    utf8 = utf8.substr(0, utf8.find_last_not_of(' ') + 1);
    std::string name = dos_spelling(utf8);
    if (name.size() > LABEL_LENGTH) {
        std::uint32_t digest = 2166136261;
        // The digest covers the UTF-8 text, so labels that differ only in what dos_spelling
        // changes still differ here.
        for (const unsigned char byte : utf8)
            digest = (digest ^ byte) * 16777619;
        // Six characters stay, which leaves five of the eleven for the digest: "Backup 2023-01"
        // keeps "Backup".
        name.resize(6);
        append_digest(name, digest, LABEL_LENGTH);
    }
    name.resize(LABEL_LENGTH, ' ');
    return name;
}

std::optional<dos_stamp> parse_stamp(const char* text) {
    calendar_time t;
    // All six numbers must be there. %d also accepts a minus sign, hence the test for negative
    // values.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second) != 6 ||
        std::min({t.month, t.day, t.hour, t.minute, t.second}) < 0)
        return {};
    return pack_stamp(t);
}

std::optional<volume_label> file_label(int drive, const std::string& root) {
    const std::string path = root + std::string(LABEL_FILE);
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        report_host_error(errno);
        return {};
    }
    dos_stream file = dos_open(label_path(drive), stream_mode::binary);
    // The last byte is never read into, so the text always ends in a NUL, as sscanf needs.
    std::array<char, 128> text{};
    if (file.read(text.data(), text.size() - 1) == 0)
        return {};
    // A label file written by hand may have no date line.
    const std::size_t line_end = std::string_view(text.data()).find('\n');
    // The text passed on starts at the line break itself, which %d skips as white space.
    const auto stamp = line_end == std::string::npos ? std::nullopt : parse_stamp(&text[line_end]);
    return volume_label{label_name(text.data()),
                        stamp.value_or(pack_stamp(local_time(info.st_mtime)))};
}

// The links are named with "\x20" for a blank, and likewise for other awkward bytes.
std::string unescape(std::string_view link) {
    std::string text;
    while (!link.empty()) {
        unsigned char byte = 0;
        // Both characters after "\x" must be hex digits: "A\x20B" becomes "A B", while "\x2G" is
        // copied as it stands.
        const bool escaped = link.size() >= 4 && link.starts_with("\\x") &&
                             std::from_chars(&link[2], &link[2] + 2, byte, 16).ptr == &link[2] + 2;
        text += escaped ? static_cast<char>(byte) : link.front();
        link.remove_prefix(escaped ? 4 : 1);
    }
    return text;
}

std::optional<volume_label> device_label(const std::string& root) {
    struct stat top {};
    struct stat above {};
    // A mount point lies on another device than its parent. The top of the whole tree is its own
    // parent, so there the inodes are equal. The root must end in a slash for ".." to be added.
    if (stat(root.c_str(), &top) != 0 || stat((root + "..").c_str(), &above) != 0 ||
        (top.st_dev == above.st_dev && top.st_ino != above.st_ino))
        return {}; // not a mount point
    const std::unique_ptr<DIR, close_directory> links(opendir(host.device_labels));
    while (const dirent* link = links ? readdir(links.get()) : nullptr) {
        struct stat device {};
        // The flag 0 follows the link, so this compares the device it leads to with the one that
        // holds the drive.
        if (fstatat(dirfd(links.get()), link->d_name, &device, 0) == 0 && S_ISBLK(device.st_mode) &&
            device.st_rdev == top.st_dev)
            return volume_label{label_name(unescape(link->d_name)), {}};
    }
    return {};
}

} // namespace

std::optional<volume_label> dos_read_label(int drive) {
    const auto root = drive_root(drive);
    if (!root)
        return {};
    // Any label file that can be read goes before the device's label, even if its name is blank.
    const auto label = file_label(drive, *root);
    return label ? label : device_label(*root);
}

bool dos_write_label(int drive, const volume_label& label) {
    const auto root = drive_root(drive);
    if (!root)
        return false;
    // If the root cannot be examined, the write goes on, and its own steps decide.
    if (struct stat info{};
        stat(root->c_str(), &info) == 0 && !may_write(info, AT_FDCWD, root->c_str(), 0)) {
        raise_device_error(DEVICE_WRITE_PROTECT);
        return false;
    }

    std::string text;
    for (const char byte : label.name.substr(0, label.name.find_last_not_of(' ') + 1))
        append_glyph(text, byte);
    const calendar_time t = unpack_stamp(label.stamp);
    std::array<char, 80> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "\n%04d-%02d-%02d %02d:%02d:%02d\n", t.year, t.month,
                  t.day, t.hour, t.minute, t.second);

    file_replacement file;
    // Each step runs only if the one before it succeeded, so nothing is committed unless all the
    // text was written and finished.
    return file.begin(label_path(drive), {}, links::refused) &&
           file.stream().write(text + stamp.data()) && file.finish() &&
           file.commit() == file_replacement::result::done;
}
