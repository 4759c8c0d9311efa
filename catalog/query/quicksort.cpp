#include "catalog/query/quicksort.h"

#include "console/messages.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

using comparison = int (*)(const count_t*, const count_t*);

// Ranges this short are left to the final pass.
constexpr count_t SMALL_RANGE = 6;

// Bad pivots cost too little to bother about in ranges up to this size.
constexpr count_t HARMLESS_RANGE = 256;
// A split is lopsided when one part gets less than this fraction of the range.
constexpr count_t LOPSIDED = 64;
// So many of them on the way to one range hardly happen by chance: the input has a pattern.
constexpr int PATTERN_SEEN = 8;
// Two splits as far off as this in ranges this large say as much, and sooner.
constexpr count_t FAR_OFF = 65536;
constexpr int FAR_PATTERN_SEEN = 2;

struct range {
    count_t first;
    count_t size;
    int depth;
    int lopsided_splits;
    int far_off_splits;
};

// Returns where the chosen element ends up.
count_t partition(count_t* base, count_t first, count_t last, count_t chosen, comparison compare,
                  fetch_hint fetch) {
    count_t* const pivot = &base[first];
    std::swap(*pivot, base[chosen]);
    count_t i = first + 1;
    count_t j = last;
    // Both scans move through the list in order, but the records they reach lie anywhere.
    const auto fetch_up = [&] {
        if (fetch && i + FETCH_AHEAD <= last)
            fetch(base[i + FETCH_AHEAD]);
    };
    const auto fetch_down = [&] {
        if (fetch && j >= first + FETCH_AHEAD)
            fetch(base[j - FETCH_AHEAD]);
    };
    while (i <= j) {
        while (i < j && (fetch_up(), compare(&base[i], pivot) < 0))
            ++i;
        while (i <= j && (fetch_down(), compare(pivot, &base[j]) < 0))
            --j;
        if (i >= j)
            break;
        std::swap(base[i++], base[j--]);
    }
    std::swap(*pivot, base[j]);
    return j;
}

void heap_sort(count_t* base, count_t n, comparison compare) {
    const auto before = [&](count_t a, count_t b) { return compare(&a, &b) < 0; };
    std::make_heap(base, base + n, before);
    std::sort_heap(base, base + n, before);
}

// Falls back to merging in place where it gets no memory.
void merge_sort(count_t* base, count_t size, comparison compare) {
    std::stable_sort(base, base + size, [&](count_t a, count_t b) { return compare(&a, &b) < 0; });
}

} // namespace

// The pivot is the middle element, which decides the order of ties in listings. That is the worst
// choice for two sorted runs, such as a folder and its copy, so a pattern is answered by a merge
// sort, whose passes read such a list nearly in order; and a range that goes too deep without one
// is finished by heap sort.
void qsort(count_t* base, count_t n, comparison compare, fetch_hint fetch) {
    const int deepest = 5 * static_cast<int>(std::bit_width(n));
    // The shorter part is always taken next, so every range on the stack halves what is left.
    std::array<range, 8 * sizeof(count_t) + 2> stack;
    std::size_t pending = 0;

    stack[pending++] = {0, n, 0, 0, 0};
    while (pending > 0) {
        auto [first, size, depth, lopsided_splits, far_off_splits] = stack[--pending];
        if (size <= SMALL_RANGE)
            continue;
        if (size > HARMLESS_RANGE && depth > deepest) {
            heap_sort(base + first, size, compare);
            continue;
        }
        if (lopsided_splits >= PATTERN_SEEN || far_off_splits >= FAR_PATTERN_SEEN) {
            merge_sort(base + first, size, compare);
            continue;
        }
        if (pending + 2 > stack.size()) {
            hit_any_key("qsort failure");
            break;
        }
        const count_t last = first + size - 1;
        const count_t pivot = partition(base, first, last, first + (size - 1) / 2, compare, fetch);
        const count_t smaller = std::min(pivot - first, last - pivot);
        lopsided_splits += size > HARMLESS_RANGE && smaller < size / LOPSIDED;
        far_off_splits += smaller < size / FAR_OFF;
        const range left{first, pivot - first, depth + 1, lopsided_splits, far_off_splits};
        const range right{pivot + 1, last - pivot, depth + 1, lopsided_splits, far_off_splits};
        stack[pending++] = left.size > right.size ? left : right;
        stack[pending++] = left.size > right.size ? right : left;
    }

    for (count_t k = 1; k < n; ++k) {
        if (fetch && k + FETCH_AHEAD < n)
            fetch(base[k + FETCH_AHEAD]);
        for (count_t at = k; at > 0 && compare(&base[at - 1], &base[at]) > 0; --at)
            std::swap(base[at - 1], base[at]);
    }
}

void fetch_file(count_t index) {
    // A record may straddle two cache lines.
    const char* const record = reinterpret_cast<const char*>(file_table.data() + index);
    __builtin_prefetch(record);
    __builtin_prefetch(record + sizeof(filerec) - 1);
}
