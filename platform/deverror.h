// Device errors. DOS tells a failure of the drive apart from an ordinary one ("no such file") by
// calling a critical-error handler before the call fails; this does the same for host errors.
#pragma once

#include "platform/host.h"

#include <cerrno>

enum device_error {
    DEVICE_WRITE_PROTECT = 0,
    DEVICE_NOT_READY = 2,
    DEVICE_GENERAL_FAILURE = 12,
};

// The call fails whatever the handler answers: a host error cannot be ignored or retried.
using critical_handler = int (*)(int code);

// Returns the handler that was in force.
critical_handler dos_set_critical_handler(critical_handler handler);

void raise_device_error(device_error code);
// Raises the device error that an errno stands for, if it stands for one.
void report_host_error(int error);

// Runs a system call that gives a negative result on failure, and reports that failure.
template <class Call> auto host_call(file_op op, const std::string& host_path, Call call) {
    decltype(call()) result = -1;
    if (const int fault = host.file_fault(op, host_path)) {
        errno = fault;
    } else {
        do
            result = call();
        while (result < 0 && errno == EINTR && op != file_op::close);
    }
    if (result < 0)
        report_host_error(errno);
    return result;
}
