// Everything the platform layer takes from the machine it runs on, gathered in one table so that
// tests and benchmarks can supply their own clock, memory, terminal and disk faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// A 16-bit machine word: the type of every setting and of DOS dates and times.
using word = std::uint16_t;

enum class file_op {
    list,
    open,
    create,
    own,
    get_acl,
    set_acl,
    remove_acl,
    set_mode,
    read,
    write,
    seek,
    sync,
    close,
    link,
    rename,
    remove
};

// The walk and the readers never go through a symbolic link, so that they stay inside the drive
// whatever changes under them; a file that the user names may lie wherever a link leads.
enum class links { refused, followed };

struct screen_size {
    int rows;
    int cols;
    bool operator==(const screen_size&) const = default;
};

constexpr int WAIT_FOREVER = -1;
constexpr int END_OF_INPUT = -1;

struct host_services {
    std::time_t (*now)();
    std::uint64_t (*ticks_ms)();
    void (*sleep_ms)(int ms);

    std::uint64_t (*available_memory)();
    // Null when there is no memory; the block is released with std::free.
    void* (*allocate)(std::size_t bytes);

    // The errno with which an operation is to fail before it is tried, or 0.
    int (*file_fault)(file_op op, const std::string& host_path);
    // False, with errno set, when the filesystem does not answer.
    bool (*disk_space)(const std::string& host_path, std::uint64_t& total, std::uint64_t& free);
    // Directory of links to block devices, each named after the filesystem label it carries.
    const char* device_labels;

    bool (*is_terminal)(int fd);
    screen_size (*terminal_size)();
    void (*set_raw_input)(bool raw);
    // Bytes read, 0 after the timeout or a signal, or END_OF_INPUT.
    int (*read_input)(char* buffer, std::size_t size, int timeout_ms);
    // Makes the read_input that waits, or else the next one, return 0 at once. Also runs inside
    // signal handlers.
    void (*wake_input)();
    void (*write_output)(int fd, std::string_view bytes);

    // Does not return.
    void (*exit)(int status);
};

extern host_services host;
