#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace stx {

// One table from its runs, in order: a family's table made of the runs both families share and its
// own.
template <class T, size_t... N> constexpr std::array<T, (N + ...)> Join(const std::array<T, N>&... runs) {
    std::array<T, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::copy(runs.begin(), runs.end(), at)), ...);
    return all;
}

} // namespace stx
