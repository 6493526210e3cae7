// A set of rows kept as ranges, as an owner-data list view reports its
// selection: a million rows selected with Shift+End are one range, and
// adding, removing and comparing cost what the ranges cost.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

namespace orvo {

class RowRanges {
public:
    // first to last, inclusive; nothing when last comes before first.
    void add(int64_t first, int64_t last) {
        if (last < first) return;
        auto next = fRanges.upper_bound(first);
        if (next != fRanges.begin()) {
            auto before = std::prev(next);
            if (before->second >= first - 1) {
                first = before->first;
                last = std::max(last, before->second);
                fRows -= before->second - before->first + 1;
                next = fRanges.erase(before);
            }
        }
        while (next != fRanges.end() && next->first <= last + 1) {
            last = std::max(last, next->second);
            fRows -= next->second - next->first + 1;
            next = fRanges.erase(next);
        }
        fRanges.emplace(first, last);
        fRows += last - first + 1;
    }

    void remove(int64_t first, int64_t last) {
        if (last < first) return;
        auto next = fRanges.upper_bound(first);
        if (next != fRanges.begin() && std::prev(next)->second >= first) --next;
        while (next != fRanges.end() && next->first <= last) {
            auto [from, to] = *next;
            fRows -= to - from + 1;
            next = fRanges.erase(next);
            if (from < first) {
                fRanges.emplace(from, first - 1);
                fRows += first - from;
            }
            if (to > last) {
                fRanges.emplace(last + 1, to);
                fRows += to - last;
            }
        }
    }

    // The rows of this set that other does not hold.
    RowRanges without(const RowRanges& other) const {
        RowRanges left = *this;
        for (const auto& [first, last] : other.fRanges) left.remove(first, last);
        return left;
    }

    int64_t rows() const { return fRows; }

    template <class Visit>
    void forEachRow(Visit&& visit) const {
        for (const auto& [first, last] : fRanges)
            for (int64_t row = first; row <= last; ++row) visit(row);
    }

    // Ascending.
    std::vector<int64_t> toRows() const {
        std::vector<int64_t> rows;
        rows.reserve(static_cast<size_t>(fRows));
        forEachRow([&](int64_t row) { rows.push_back(row); });
        return rows;
    }

private:
    std::map<int64_t, int64_t> fRanges;  // first row to last, apart and not touching
    int64_t fRows = 0;
};

}  // namespace orvo
