// Sorting the selection in two halves, each of which touches less memory than the whole.
#include "catalog/model/edition.h"

#include "catalog/model/settings.h"
#include "catalog/query/quicksort.h"
#include "console/messages.h"

#include <vector>

namespace {

// The merged run replaces the start of sel_list. Of equal entries, the first run's comes first.
void merge_halves(const count_t* first, const count_t* second, count_t count1, count_t count2,
                  int (*compare)(const count_t*, const count_t*)) {
    heap_array<count_t> merged;
    if (!merged.allocate(count1 + count2)) {
        hit_any_key("Insufficient memory for merge, sort incomplete");
        return;
    }
    for (count_t i = 0, j = 0; i < count1 || j < count2;) {
        count_t& next = merged[i + j];
        const bool from_second = i == count1 || (j < count2 && compare(&first[i], &second[j]) > 0);
        next = from_second ? second[j++] : first[i++];
    }
    std::copy_n(merged.data(), merged.size(), sel_list.data());
}

} // namespace

void sort_selection(int (*compare)(const count_t*, const count_t*)) {
    count_t* const list = sel_list.data();
    if (!opt_merge_sort) {
        qsort(list, nsel, compare, fetch_file);
        return;
    }
    const count_t half = nsel / 2;
    qsort(list, half, compare, fetch_file);
    qsort(list + half, nsel - half, compare, fetch_file);
    merge_halves(list, list + half, half, nsel - half, compare);
}

// The new item goes between the last option and the way back, and takes over the latter's number.
menu_item* complete_sorting_menu(std::span<menu_item> rows) {
    static std::vector<menu_item> menu(rows.begin(), rows.end() - 1);
    const int number = static_cast<int>(menu.size());

    menu_item item = menu.back();
    item.label = "Merge sort (may be faster if paging)";
    item.hot = {'M', 0, 1};
    ++item.place.row;
    item.next = {number - 1, number + 1, number, number};
    item.target.value = &opt_merge_sort;
    menu.push_back(item);

    menu.push_back(rows.back());
    menu.back().next = {number, number + 1, number + 1, number + 1};
    menu.front().current = number + 1;
    return menu.data();
}
