#pragma once
// What painting the states of a run's elements reads for all of them alike:
// the application's colours, the run's state and range, and the answers of
// the run's special-element check and of the elbows' angles. Painting
// changes box styles only, so none of these changes while a run's elements
// are painted one after another: a context lives for one such sweep, and
// asks the run about an element once however many neighbours ask again.

#include "ranges/CRangeModelTraits.h"
#include "runs/CDev.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CDesignApp;
class CRun;

class CDevStateContext {
public:
    // `elements` is about how many elements the sweep will ask about, to
    // size the answers' table at once (it grows past it; 0 waits for the
    // first question).
    CDevStateContext(CRun* run, std::size_t elements);

    // Whether a sweep over a whole run (CRun::UpdateAll) paints `dev`: a
    // placed element other than a special part, and every joint.
    static bool IsSwept(const CDev& dev)
    {
        return (dev.IsPlaced() && dev.m_nType != CDev::typeQuantity) || dev.m_nType == CDev::typeJoint;
    }

    CRun* GetRun() const { return m_pRun; }
    std::uint32_t Colour(int kind) const;
    std::uint32_t Unknown() const { return m_nUnknown; }
    std::uint32_t Marked() const { return m_nMarked; }
    bool IsCalculated() const { return m_bCalculated; }
    // The traits of the run's range (those of no range without a run).
    const CRangeModelTraits& Traits() const { return m_traits; }

    // The run's special-element check for `dev`, asked once per element.
    int Special(const CDev& dev);
    // Whether `dev` is an elbow of another angle than 90 degrees, read once
    // per element.
    bool IsOddAngle(const CDev& dev);

    // Asks the memory early for the answers that painting `dev` reads: an
    // elbow, kit or joint asks about itself and its neighbours. Changes
    // nothing.
    void PrefetchAnswers(const CDev& dev) const;

    // A sweep in two walks (the layout walk, then the run's list) tells the
    // elements the first painted by a number of its own, above 0.
    void SetSweep(std::uint32_t sweep) { m_nSweep = sweep; }
    void MarkPainted(CDev& dev) const { dev.m_nPaintSweep = m_nSweep; }
    bool IsPainted(const CDev& dev) const { return m_nSweep != 0 && dev.m_nPaintSweep == m_nSweep; }
    // The second walk: paints `dev` as UpdateAll(0) does unless it is not
    // swept or the first walk painted it, and clears its mark, so that no
    // element keeps one (nor a copy of it takes one) past the sweep.
    void PaintIfLeft(CDev& dev)
    {
        if (IsPainted(dev)) {
            dev.m_nPaintSweep = 0;
            return;
        }
        if (IsSwept(dev))
            dev.UpdateState(0, *this);
        if (dev.m_nPaintSweep != 0)
            dev.m_nPaintSweep = 0;
    }

private:
    struct Answers {
        const CDev* m_pDev = nullptr;
        int m_nSpecial = 0;
        bool m_bSpecialKnown = false;
        signed char m_nOddAngle = -1; // -1 not read yet
    };
    Answers& AnswersFor(const CDev& dev);
    void Grow();

    CRun* const m_pRun;
    const CDesignApp* const m_pApp;
    const std::uint32_t m_nUnknown;
    const std::uint32_t m_nMarked;
    const bool m_bCalculated;
    const CRangeModelTraits m_traits;
    // Open addressing by the element's address; a power of two long.
    std::vector<Answers> m_answers;
    std::size_t m_nUsed = 0;
    std::uint32_t m_nSweep = 0;
};
