// Files listed in columns side by side: on pages, or on a cover for each disk.
#pragma once

// Beside the listing_kinds from LIST_SELECT_AND_SORT on.
constexpr int DISK_COVERS = 2;

void multi_column(int kind);
// Asks whether to list the duplicate files, the unique ones or those without a backup.
void dub_menu();
