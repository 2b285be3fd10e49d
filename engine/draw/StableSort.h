#pragma once
// A stable merge sort through a buffer the caller keeps for its capacity:
// std::stable_sort takes a new buffer from the heap on every call, which a
// frame's draw list cannot afford. Equal items keep their order, as with
// std::stable_sort. `buffer` is left empty.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace kel {

template <class T, class Less>
void StableSort(std::vector<T>& items, std::vector<T>& buffer, Less less) {
    const std::size_t n = items.size();
    buffer.resize(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t low = 0; low < n; low += 2 * width) {
            const std::size_t mid = std::min(low + width, n), high = std::min(low + 2 * width, n);
            auto from = std::make_move_iterator(items.begin());
            std::merge(from + low, from + mid, from + mid, from + high, buffer.begin() + low, less);
        }
        items.swap(buffer);
    }
    buffer.clear();
}

}  // namespace kel
