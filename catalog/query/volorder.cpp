// The order of disks, apart from the rest of the sorting so that the utilities can link it.
#include "catalog/query/sort.h"

#include "console/text.h"

#include <tuple>

int vol_compare(const count_t* a, const count_t* b) {
    const volrec& x = disk_table[*a];
    const volrec& y = disk_table[*b];
    auto order = std::strong_ordering::equal;
    if (vol_sort == VOL_BY_FREE_SPACE)
        order = y.free <=> x.free;
    else if (vol_sort == VOL_BY_DATE)
        order = y.indexed <=> x.indexed;
    else if (vol_sort == VOL_BY_NUMBER)
        order = label_number(x.name) <=> label_number(y.name);
    if (order == 0)
        order = x.name.compare(y.name) <=> 0;
    if (order == 0 && vol_sort == VOL_DUPLICATE_ORDER)
        order = std::tuple(y.indexed, y.files, *a) <=> std::tuple(x.indexed, x.files, *b);
    return order < 0 ? -1 : order > 0;
}
