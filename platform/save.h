// Saving over a file by its DOS path: the new contents are written beside the file they replace and
// take its name only once complete, keeping its owner and permissions as far as
// platform/permissions.h allows, while the previous file becomes the backup where one is asked for.
#pragma once

#include "platform/host.h"
#include "platform/permissions.h"
#include "platform/stream.h"
#include "platform/tempfile.h"

#include <optional>
#include <string>
#include <string_view>

// Whether saving a file with a backup would keep the previous file under the very name of the new
// one, as where a link to a name ending in .BAK is saved with .BAK files.
bool dos_backs_up_itself(std::string_view path, std::string_view backup_path);

// Writes a file beside the one it replaces and swaps the two only when it is complete. Until
// commit has succeeded, and where it fails, the previous file and its backup stay as they were,
// the previous file the very one it was, and at every instant a whole file stands under each of
// the two names.
class file_replacement {
public:
    enum class result { done, backup_not_erased, backup_not_made, not_replaced };

    // With a backup path, the previous file will be kept under that name, or beside the file
    // that a link leads to.
    bool begin(std::string_view path, std::string_view backup_path = {},
               links through = links::followed);
    dos_stream& stream() { return stream_; }
    // Gets the new contents onto the medium with the permissions it keeps, and closes the stream.
    bool finish();
    // Whether finish failed because the new file could not be given those permissions, which is
    // to be told as a failed write.
    bool permissions_refused() const { return permissions_refused_; }
    result commit();
    // Commits this file and then the other, or neither. For files begun without a backup path.
    bool commit_with(file_replacement& other);

    bool makes_backup() const { return !backup_.empty(); }
    bool erases_backup() const { return makes_backup() && backup_exists_; }
    // Host paths, to be named to the user where the DOS names no longer tell them.
    bool through_link() const { return linked_; }
    const std::string& target() const { return target_; }
    const std::string& backup() const { return backup_; }

private:
    temporary_file temporary_;
    dos_stream stream_;
    // Host paths, fixed by begin.
    std::string directory_;
    std::string target_;
    std::string backup_;
    std::optional<kept_permissions> kept_;
    bool backup_exists_ = false;
    bool permissions_refused_ = false;
    bool linked_ = false;
};
