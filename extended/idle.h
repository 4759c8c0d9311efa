// How the extended edition gives up the processor while it waits for a key.
#pragma once

enum class idle_call { none, multitasker_pause, time_slice, halt };

idle_call choose_idle_call(bool multitasker, int dos_major, int dos_minor);
