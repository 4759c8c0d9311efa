// Printer devices. MRVPORT_PRN, MRVPORT_LPT1 and so on each name a host file or device to append
// to, or "|command" to pipe the job into. Left unset, PRN and LPT1 go to the host's print spooler.
#pragma once

#include "platform/stream.h"

// A text stream. A printer that has no destination raises "not ready".
dos_stream dos_open_printer(std::string_view device, bool postscript);
