/*
 * Moves bytes between a host descriptor and one buffer that serves either reading or writing.
 * Reads refill it with pread at an offset kept in the state; writes collect in it until it is full
 * or flushed and go out at the descriptor's own position. A failure sets a flag that stops later
 * transfers from touching the file, so a caller may test once at the end.
 */
#include "platform/stream.h"

#include "platform/deverror.h"
#include "platform/process.h"

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t DEFAULT_BUFFER_SIZE = 8192;
} // namespace

dos_stream::dos_stream(int fd, std::string host_path, stream_mode mode, pid_t reader) {
    state_.fd = fd;
    state_.host_path = std::move(host_path);
    state_.mode = mode;
    state_.reader = reader;
}

dos_stream& dos_stream::operator=(dos_stream&& other) noexcept {
    close();
    state_ = std::exchange(other.state_, {});
    return *this;
}

bool dos_stream::ensure_buffer() {
    if (!*this || (state_.buffer.size() == 0 && !set_buffer_size(DEFAULT_BUFFER_SIZE)))
        state_.failed = true;
    return !state_.failed;
}

bool dos_stream::fill() {
    if (state_.next < state_.filled)
        return true;
    if (!ensure_buffer())
        return false;
    // Taken while next equals filled, this is the offset just past the old buffer; resetting next
    // first would read that block again.
    state_.buffer_offset = tell();
    const ssize_t count = host_call(file_op::read, state_.host_path, [&] {
        return pread(state_.fd, state_.buffer.data(), state_.buffer.size(), state_.buffer_offset);
    });
    state_.failed = count < 0;
    state_.next = 0;
    state_.filled = std::max<ssize_t>(count, 0);
    return count > 0;
}

int dos_stream::get_slowly() {
    const bool text = state_.mode == stream_mode::text;
    if (!fill() || (text && state_.buffer[state_.next] == CTRL_Z))
        return EOF;
    char byte = state_.buffer[state_.next++];
    // The CR is copied out already, as fill may replace the buffer when the LF begins the next
    // block. Before another byte the CR is returned and that byte stays unread.
    if (text && byte == '\r' && fill() && state_.buffer[state_.next] == '\n')
        byte = state_.buffer[state_.next++];
    return static_cast<unsigned char>(byte);
}

std::size_t dos_stream::read(void* data, std::size_t size) {
    char* const out = static_cast<char*>(data);
    std::size_t done = 0;
    if (state_.mode == stream_mode::text) {
        for (int byte = 0; done < size && (byte = get()) != EOF;)
            out[done++] = static_cast<char>(byte);
        return done;
    }
    while (done < size && fill()) {
        const std::size_t count = std::min(size - done, state_.filled - state_.next);
        std::memcpy(out + done, &state_.buffer[state_.next], count);
        state_.next += count;
        done += count;
    }
    return done;
}

std::size_t dos_stream::read_line(char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size && (done == 0 || data[done - 1] != '\n') && fill()) {
        const std::string_view ahead(&state_.buffer[state_.next],
                                     std::min(size - done, state_.filled - state_.next));
        // With the line feed at index 3 of 10 bytes this takes 4; without one, npos loses to 9 and
        // all 10 are taken.
        done += read(data + done, std::min(ahead.find('\n'), ahead.size() - 1) + 1);
    }
    return done;
}

// Only numbers change, as fill reads by offset: with length 100, -10 from SEEK_END gives 90. An
// unknown length, -1, is refused.
bool dos_stream::seek(std::int64_t offset, int origin) {
    const std::int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? tell() : length();
    if (!*this || base < 0 || base + offset < 0)
        return false;
    state_.buffer_offset = base + offset;
    state_.next = state_.filled = 0;
    return true;
}

bool dos_stream::seek_in_buffer(std::int64_t offset) {
    const std::int64_t target = static_cast<std::int64_t>(state_.next) + offset;
    if (!*this || target < 0 || target > static_cast<std::int64_t>(state_.filled))
        return false;
    state_.next = target;
    return true;
}

std::int64_t dos_stream::length() const {
    struct stat info {};
    return fstat(state_.fd, &info) == 0 ? info.st_size : -1;
}

bool dos_stream::write_unchanged(std::string_view bytes) {
    while (ensure_buffer() && !bytes.empty()) {
        const std::size_t count = std::min(bytes.size(), state_.buffer.size() - state_.unwritten);
        std::memcpy(&state_.buffer[state_.unwritten], bytes.data(), count);
        state_.unwritten += count;
        bytes.remove_prefix(count);
        if (state_.unwritten == state_.buffer.size())
            flush();
    }
    return !state_.failed;
}

// A CR already before the LF is kept, so CR LF goes out as CR CR LF. Inner results can be ignored
// because a failure sticks and the last call reports it.
bool dos_stream::write(std::string_view bytes) {
    if (state_.mode == stream_mode::text) {
        for (std::size_t end = 0; (end = bytes.find('\n')) != bytes.npos;) {
            write_unchanged(bytes.substr(0, end));
            write_unchanged("\r\n");
            bytes.remove_prefix(end + 1);
        }
    }
    return write_unchanged(bytes);
}

bool dos_stream::flush() {
    // Cleared first, so bytes that fail are dropped and close does not try them again.
    std::string_view rest(state_.buffer.data(), std::exchange(state_.unwritten, 0));
    while (!state_.failed && !rest.empty()) {
        const ssize_t count = host_call(file_op::write, state_.host_path, [&] {
            return ::write(state_.fd, rest.data(), rest.size());
        });
        // A count of 0 is a failure too, or the loop might never end.
        state_.failed = count <= 0;
        rest.remove_prefix(std::max<ssize_t>(count, 0));
    }
    return !state_.failed;
}

// Buffered bytes must go out first, or they would land at the start.
bool dos_stream::rewind() {
    return flush() && host_call(file_op::seek, state_.host_path,
                                [&] { return lseek(state_.fd, 0, SEEK_SET); }) == 0;
}

bool dos_stream::sync() {
    // Some filesystems cannot be asked to; that is not a lost write.
    if (flush() && host_call(file_op::sync, state_.host_path, [&] { return fsync(state_.fd); }) < 0)
        state_.failed = errno != EINVAL && errno != ENOTSUP;
    return !state_.failed;
}

bool dos_stream::close() {
    if (!*this)
        return true;
    bool ok = flush();
    // The descriptor is gone after close, whatever close says.
    const int error = ::close(state_.fd) == 0 ? 0 : errno;
    // Replays the saved result, so that a repeated call cannot close a descriptor number already
    // given out again.
    ok &= host_call(file_op::close, state_.host_path, [&] {
              errno = error;
              return error ? -1 : 0;
          }) == 0;
    // The reader sees the end of its input only once the descriptor is closed; waiting before that
    // could hang both.
    if (state_.reader)
        ok &= wait_for(state_.reader);
    state_ = {};
    return ok;
}
