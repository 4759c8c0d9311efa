#pragma once

// The screen on which the user chooses the colours. They are saved with the configuration.
void set_colors();
