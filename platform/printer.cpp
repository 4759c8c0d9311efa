#include "platform/printer.h"

#include "platform/deverror.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/resolve.h"

#include <csignal>
#include <iomanip>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

dos_stream pipe_to(const std::vector<std::string>& command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    // A spooler that gives up must show as a failed write, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t spooler = start_program(command, ends[0]);
    close(ends[0]);
    if (spooler < 0) {
        close(ends[1]);
        return {};
    }
    return {ends[1], command.front(), stream_mode::text, spooler};
}

// Words are separated by blanks; double quotes keep a word together.
std::vector<std::string> split_command(const char* line) {
    std::istringstream text(line);
    std::vector<std::string> words;
    for (std::string next; text >> std::quoted(next);)
        words.push_back(next);
    return words;
}

dos_stream append_to(const std::string& path) {
    // The open must not wait for a FIFO's reader or a printer that is off line; the writes may. A
    // device is what a port is for, but a file is made only where nothing, not even a link that
    // leads nowhere, has appeared since the name was found free.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    struct stat info {};
    bool refused = false;
    const int fd = host_call(file_op::create, path, [&] {
        if (stat(path.c_str(), &info) != 0)
            return open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        // What the name leads to is reached without being opened and judged, and only then opened:
        // a file made read-only stays as it is, also for the superuser.
        const int found = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (found < 0)
            return -1;
        const bool seen = fstat(found, &info) == 0;
        refused = seen && S_ISREG(info.st_mode) && !may_write(info, found);
        int opened = -1;
        if (refused)
            errno = EACCES;
        else if (seen)
            opened = open_reached(
                found, info, [&](int all) { return open(path.c_str(), all); }, flags);
        close_keeping_errno(found);
        return opened;
    });
    // Refused as a printer that cannot take the job.
    if (refused)
        raise_device_error(DEVICE_NOT_READY);
    if (fd >= 0)
        fcntl(fd, F_SETFL, O_APPEND);
    return {fd, path, stream_mode::text};
}

dos_stream default_spooler(bool postscript) {
    // A job starts with Ctrl-D rather than "%!", so the spooler has to be told what it is.
    using words = std::vector<std::string>;
    dos_stream job = pipe_to(
        postscript ? words{"lp", "-o", "document-format=application/postscript"} : words{"lp"});
    return job ? std::move(job) : pipe_to(postscript ? words{"lpr", "-l"} : words{"lpr"});
}

} // namespace

dos_stream dos_open_printer(std::string_view device, bool postscript) {
    const char* destination = dos_getenv(("MRVPORT_" + std::string(device)).c_str());
    if (destination && *destination != '|')
        return append_to(destination);

    dos_stream job;
    if (destination)
        job = pipe_to(split_command(destination + 1));
    else if (device == "PRN" || device == "LPT1")
        job = default_spooler(postscript);
    if (!job)
        raise_device_error(DEVICE_NOT_READY);
    return job;
}
