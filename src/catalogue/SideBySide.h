#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// Passes over a whole games list (170,000 items with every software list) cut into pieces that
// run side by side on threads of their own when there is enough work to pay for them.

// How many pieces a pass over n items is cut into: one for a short list.
inline size_t PiecesFor(size_t n)
{
    constexpr size_t kWorthSharing = 16384;
    if (n < kWorthSharing)
        return 1;
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

// Runs part(p) for p in [0, pieces), the first on the calling thread; returns when all ended.
template <typename F>
void SideBySide(size_t pieces, F part)
{
    std::vector<std::thread> threads;
    threads.reserve(pieces > 0 ? pieces - 1 : 0);
    for (size_t p = 1; p < pieces; ++p)
        threads.emplace_back([&part, p] { part(p); });
    if (pieces > 0)
        part(0);
    for (std::thread &thread : threads)
        thread.join();
}

// Runs body(i) for every i in [0, n), in pieces side by side.
template <typename F>
void ForEachSideBySide(size_t n, F body)
{
    const size_t pieces = PiecesFor(n);
    SideBySide(pieces, [&](size_t p) {
        const size_t last = n * (p + 1) / pieces;
        for (size_t i = n * p / pieces; i < last; ++i)
            body(i);
    });
}
