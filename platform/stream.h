// A buffered stream for reading or for writing, whose device errors reach the critical-error
// handler.
#pragma once

#include "platform/heap.h"

#include <cstdio>

#include <sys/types.h>

constexpr char CTRL_Z = 0x1A;

// A text stream writes LF as CR LF; it reads CR LF as LF and ends at a Ctrl-Z.
enum class stream_mode { binary, text };

class dos_stream {
public:
    dos_stream() = default;
    // Takes over a host descriptor. `reader` is the process at the other end of a pipe.
    dos_stream(int fd, std::string host_path, stream_mode mode, pid_t reader = 0);
    dos_stream(dos_stream&& other) noexcept : state_(std::exchange(other.state_, {})) {}
    dos_stream& operator=(dos_stream&& other) noexcept;
    ~dos_stream() { close(); }

    explicit operator bool() const { return state_.fd >= 0; }
    // For calls on the file itself, such as its mode; negative when there is none.
    int descriptor() const { return state_.fd; }
    const std::string& host_path() const { return state_.host_path; }
    // Whether a read or a write has failed. Nothing more is written after that.
    bool failed() const { return state_.failed; }
    // Before the first transfer only; false when memory is short.
    [[nodiscard]] bool set_buffer_size(std::size_t size) { return state_.buffer.allocate(size); }

    // The next byte, or EOF at the end and on an error.
    int get() {
        if (state_.next < state_.filled && state_.mode == stream_mode::binary)
            return static_cast<unsigned char>(state_.buffer[state_.next++]);
        return get_slowly();
    }
    // Returns the number of bytes read.
    std::size_t read(void* data, std::size_t size);
    // The same for a binary stream, but no further than the first line feed, which is included.
    std::size_t read_line(char* data, std::size_t size);
    // `origin` is SEEK_SET, SEEK_CUR or SEEK_END.
    bool seek(std::int64_t offset, int origin);
    // Moves the read position if that can be done without leaving the buffer.
    bool seek_in_buffer(std::int64_t offset);
    std::int64_t tell() const { return state_.buffer_offset + state_.next; }
    // -1 on an error.
    std::int64_t length() const;

    bool put(char byte) { return write({&byte, 1}); }
    bool write(std::string_view bytes);
    bool flush();
    // Writing goes on at the start of the file, over what is there.
    bool rewind();
    // Waits until what was written is on the medium.
    bool sync();
    // False when anything written was lost, or the process reading it failed.
    bool close();

private:
    bool ensure_buffer();
    bool fill();
    int get_slowly();
    bool write_unchanged(std::string_view bytes);

    struct state {
        int fd = -1;
        std::string host_path;
        stream_mode mode = stream_mode::binary;
        pid_t reader = 0;
        bool failed = false;
        heap_array<char> buffer;
        std::int64_t buffer_offset = 0; // reading: where in the file the buffer starts
        std::size_t next = 0;           // reading: the next byte of the buffer
        std::size_t filled = 0;         // reading: bytes in the buffer
        std::size_t unwritten = 0;      // writing: bytes in the buffer
    } state_;
};
