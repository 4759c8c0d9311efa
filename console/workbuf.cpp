/*
 * Formats a message into the shared work buffer, cutting off what does not fit before the
 * terminator.
 */
#include "console/workbuf.h"

#include <cstdarg>
#include <cstdio>

const char* work_format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(work_buf.data(), work_buf.size(), format, arguments);
    va_end(arguments);
    return work_buf.data();
}
