/*
 * Gathers signed lengths and books them on the run's lines later, with one AddLinearLength call
 * for several lengths where the result stays the same. Add queues an entry, Flush cuts the queue
 * into stretches of equal rating and variant, and BookLine asks MayBookTheSum how to book a
 * stretch. Nothing reaches the run before Flush is called, and destroying the object books
 * nothing.
 */
#include "runs/CLinearLengthBooking.h"

#include "bomdata/CBillOfMaterials.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <climits>

void CLinearLengthBooking::Add(const std::wstring& rating, int length, int variant)
{
    // A length of 0 books nothing.
    if (length != 0)
        m_lengths.push_back(Length{rating, length, variant});
}

void CLinearLengthBooking::Flush()
{
    std::size_t first = 0;
    // Only neighbours are joined, so the order holds: lengths for lines A, A, B, A make three
    // stretches, not two.
    while (first < m_lengths.size()) {
        std::size_t last = first + 1;
        while (last < m_lengths.size() && m_lengths[last].variant == m_lengths[first].variant &&
               m_lengths[last].rating == m_lengths[first].rating)
            ++last;
        BookLine(first, last);
        first = last;
    }
    m_lengths.clear();
}

void CLinearLengthBooking::BookLine(std::size_t first, std::size_t last)
{
    const Length& line = m_lengths[first];
    if (last - first > 1 && MayBookTheSum(first, last)) {
        long long sum = 0;
        for (std::size_t i = first; i < last; ++i)
            sum += m_lengths[i].length;
        m_run.AddLinearLength(line.rating, static_cast<int>(sum), line.variant);
        return;
    }
    for (std::size_t i = first; i < last; ++i)
        m_run.AddLinearLength(m_lengths[i].rating, m_lengths[i].length, m_lengths[i].variant);
}

bool CLinearLengthBooking::MayBookTheSum(std::size_t first, std::size_t last)
{
    const Length& booked = m_lengths[first];
    const int index = m_run.FindLinearLength(booked.rating, booked.variant);
    if (index < 0)
        return false;
    CDev& line = *m_run.GetLinearLines()[static_cast<std::size_t>(index)];
    const int start = line.m_nLength;
    long long total = start;
    for (std::size_t i = first; i < last; ++i) {
        total += m_lengths[i].length;
        // A line at 500 that takes -500 and then 300 passes through 0 and is refused; 300 and then
        // -800 only ends at 0, which is allowed.
        if (total < INT_MIN || total > INT_MAX || (total == 0 && i + 1 < last))
            return false;
    }
    // The sum itself is a length AddLinearLength takes, and not 0.
    if (total == start || total - start < INT_MIN || total - start > INT_MAX)
        return false;
    // The names the line passes through: the line's name is made from its
    // variant and length alone, here from each partial sum in turn (the
    // line's length is put back after).
    const CBillOfMaterials& bill = m_run.GetBill();
    bool free = true;
    long long partial = start;
    // With 2000 on the line, 500 and then -300 tests the name for 2500 only; 2200 is the end,
    // which the booking itself reaches.
    for (std::size_t i = first; free && i + 1 < last; ++i) {
        partial += m_lengths[i].length;
        line.m_nLength = static_cast<int>(partial);
        free = bill.FindRow(m_run.MakeLinearReference(line)) < 0;
    }
    line.m_nLength = start;
    return free;
}
