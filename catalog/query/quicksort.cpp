#include "catalog/query/quicksort.h"

#include "console/messages.h"

namespace {

// The pivot is the middle element; returns where it ends up.
count_t partition(count_t* base, count_t first, count_t last,
                  int (*compare)(const count_t*, const count_t*)) {
    count_t* const pivot = &base[first];
    std::swap(*pivot, base[first + (last - first) / 2]);
    count_t i = first + 1;
    count_t j = last;
    while (i <= j) {
        while (i < j && compare(&base[i], pivot) < 0)
            ++i;
        while (i <= j && compare(pivot, &base[j]) < 0)
            --j;
        if (i >= j)
            break;
        std::swap(base[i++], base[j--]);
    }
    std::swap(*pivot, base[j]);
    return j;
}

} // namespace

void qsort(count_t* base, count_t n, int (*compare)(const count_t*, const count_t*)) {
    // Ranges this short are left to the final pass.
    constexpr count_t SMALL_RANGE = 6;
    struct range {
        count_t first;
        count_t size;
    };
    // The shorter part is always taken next, so every range on the stack halves what is left.
    std::array<range, 8 * sizeof(count_t) + 2> stack;
    std::size_t depth = 0;

    stack[depth++] = {0, n};
    while (depth > 0) {
        const range whole = stack[--depth];
        if (whole.size <= SMALL_RANGE)
            continue;
        if (depth + 2 > stack.size()) {
            hit_any_key("qsort failure");
            break;
        }
        const count_t last = whole.first + whole.size - 1;
        const count_t pivot = partition(base, whole.first, last, compare);
        const range left{whole.first, pivot - whole.first};
        const range right{pivot + 1, last - pivot};
        stack[depth++] = left.size > right.size ? left : right;
        stack[depth++] = left.size > right.size ? right : left;
    }

    for (count_t k = 1; k < n; ++k)
        for (count_t at = k; at > 0 && compare(&base[at - 1], &base[at]) > 0; --at)
            std::swap(base[at - 1], base[at]);
}
