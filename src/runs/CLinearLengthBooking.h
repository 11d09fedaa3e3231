#pragma once
// Signed lengths booked on a run's linear-length lines in a row, as
// CRun::AddLinearLength books them one at a time, with fewer renames: each
// change of a line's length names the line and its grid row again, and a
// chain of straights books several lengths on one line one after the other.
//
// Lengths of one line that follow each other are booked as their sum where
// that leaves the lines, their names and the grid rows as the steps one at a
// time would: the line exists, no partial sum comes to 0 or leaves the int
// range, the sum is not 0, and no grid row holds a name the line passes
// through on the way (the row renamed at each step is then always the
// line's own). Anywhere else the lengths are booked one at a time.

#include <cstddef>
#include <string>
#include <vector>

class CRun;

class CLinearLengthBooking {
public:
    explicit CLinearLengthBooking(CRun& run) : m_run(run) {}
    CLinearLengthBooking(const CLinearLengthBooking&) = delete;
    CLinearLengthBooking& operator=(const CLinearLengthBooking&) = delete;

    // Adds the (signed) length to the lengths that wait for the line of
    // the rating and variant.
    void Add(const std::wstring& rating, int length, int variant);
    // Books the lengths that wait, in their order.
    void Flush();

private:
    struct Length {
        std::wstring rating;
        int length = 0;
        int variant = 0;
    };
    // Books lengths [first, last) of one line.
    void BookLine(std::size_t first, std::size_t last);
    bool MayBookTheSum(std::size_t first, std::size_t last);

    CRun& m_run;
    std::vector<Length> m_lengths;
};
