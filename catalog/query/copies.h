// Narrowing the selection by what copies of a file the catalogue holds.
#pragma once

// Asks what counts as a duplicate, and keeps the selected files that have one, or that have none.
void dup_criteria(bool keep_duplicates);
// Asks for a disk and a selection, and keeps that disk's files that have no copy as recent on
// another disk. 1 when cancelled, else 0.
int check_backups();
