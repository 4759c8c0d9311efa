#include "extended/idle.h"

#include "console/keyboard.h"
#include "platform/input.h"
#include "platform/process.h"

idle_call choose_idle_call(bool multitasker, int dos_major, int dos_minor) {
    if (multitasker)
        return idle_call::multitasker_pause;
    if (dos_major < 5)
        return idle_call::none;
    // A system that calls itself DOS 20.10 or later takes a halt as the sign of an idle program.
    return dos_major >= 20 && dos_minor >= 10 ? idle_call::halt : idle_call::time_slice;
}

// One wait stands for all three calls.
void dv_pause() {
    if (choose_idle_call(dv_detect(), DOS_MAJOR_VERSION, DOS_MINOR_VERSION) != idle_call::none)
        release_time_slice();
}
