// The list of the catalogued disks.
#pragma once

enum volume_list_mode {
    VOLUMES_FULL,      // asks for the order, the comments and the destination
    VOLUMES_QUICK,     // on the screen, in the order of vol_sort
    VOLUMES_DUPLICATE, // likewise, and only the disks that share their name with another
};

void vollist(int mode);
// By name.
void quick_vollist();
