/*
 * Holds the one critical-error handler and calls it for host errors that mean trouble with the
 * device; with none installed, raising does nothing.
 */
#include "platform/deverror.h"

#include <utility>

namespace {
critical_handler installed = nullptr;
}

critical_handler dos_set_critical_handler(critical_handler handler) {
    return std::exchange(installed, handler);
}

void raise_device_error(device_error code) {
    if (installed)
        installed(code);
}

void report_host_error(int error) {
    // Errors not listed, such as ENOENT, are ordinary failures and do not reach the handler.
    switch (error) {
    case EROFS:
        raise_device_error(DEVICE_WRITE_PROTECT);
        break;
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case ETIMEDOUT:
        raise_device_error(DEVICE_NOT_READY);
        break;
    case EIO:
    case EUCLEAN:
    case EBADMSG:
        raise_device_error(DEVICE_GENERAL_FAILURE);
        break;
    }
}
