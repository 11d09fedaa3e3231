/*
 * Answers the questions that painting asks about elements and remembers each answer for the rest
 * of the sweep. The run's state, range and fixed colours are read once on construction. Special
 * and IsOddAngle both go through AnswersFor, which finds or creates the element's entry in a hash
 * table keyed by address, and fill in their half of it on first use. Entries are not removed, so
 * the elements asked about must stay alive and unchanged while the context is in use.
 */
#include "runs/CDevStateContext.h"

#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cstdint>

namespace {

// The table's first slot for an element: the address spread over the bits
// (Fibonacci hashing), `mask` keeping as many as the table has slots.
std::size_t Spread(const CDev* dev, std::size_t mask)
{
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(dev));
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

std::uint32_t AppColour(const CDesignApp* app, int kind) { return app ? app->GetElementColor(kind) : 0u; }

} // namespace

CDevStateContext::CDevStateContext(CRun* run, std::size_t elements)
    : m_pRun(run), m_pApp(CDesignApp::Get()), m_nUnknown(AppColour(m_pApp, 10)),
      m_nMarked(AppColour(m_pApp, 13) + CDev::kMarkedBit), m_bCalculated(run && run->m_nState != 0),
      m_traits(ModelTraitsOf(run ? std::wstring_view(run->GetCatalog()) : std::wstring_view()))
{
    if (elements == 0)
        return;
    // The size stays a power of two, as the masks need, and at least twice the elements: 20
    // elements give 64 slots, since 32 is below 40.
    std::size_t slots = 16;
    while (slots < 2 * elements)
        slots *= 2;
    m_answers.resize(slots);
}

std::uint32_t CDevStateContext::Colour(int kind) const { return AppColour(m_pApp, kind); }

int CDevStateContext::Special(const CDev& dev)
{
    if (!m_pRun)
        return 0;
    Answers& answers = AnswersFor(dev);
    if (!answers.m_bSpecialKnown) {
        // The entry is a reference into the table, so it holds only as long as no other question
        // makes the table grow.
        answers.m_nSpecial = m_pRun->CheckSpecialElement(&dev);
        answers.m_bSpecialKnown = true;
    }
    return answers.m_nSpecial;
}

bool CDevStateContext::IsOddAngle(const CDev& dev)
{
    Answers& answers = AnswersFor(dev);
    if (answers.m_nOddAngle < 0) {
        const std::wstring* angle = dev.GetProp(L"ELBOW_ANGL");
        // An elbow without an angle property counts as 90 degrees.
        answers.m_nOddAngle = angle && qlm::TextToInt(*angle) != 90 ? 1 : 0;
    }
    return answers.m_nOddAngle != 0;
}

void CDevStateContext::PrefetchAnswers(const CDev& dev) const
{
    // An empty table has no slot to fetch, and its size less one would wrap round.
    if (m_answers.empty())
        return;
    const int type = dev.m_nType;
    if (type != CDev::typeElbow && type != CDev::typeKit && type != CDev::typeJoint)
        return;
    const std::size_t mask = m_answers.size() - 1;
    __builtin_prefetch(&m_answers[Spread(&dev, mask)]);
    for (const CDev* neighbour : dev.m_pNeighbour)
        if (neighbour)
            __builtin_prefetch(&m_answers[Spread(neighbour, mask)]);
}

CDevStateContext::Answers& CDevStateContext::AnswersFor(const CDev& dev)
{
    // At most half full, so that a search ends soon at an empty slot.
    if (2 * (m_nUsed + 1) > m_answers.size())
        Grow();
    const std::size_t mask = m_answers.size() - 1;
    std::size_t slot = Spread(&dev, mask);
    while (m_answers[slot].m_pDev && m_answers[slot].m_pDev != &dev)
        slot = (slot + 1) & mask;
    Answers& answers = m_answers[slot];
    if (!answers.m_pDev) {
        answers.m_pDev = &dev;
        ++m_nUsed;
    }
    return answers;
}

void CDevStateContext::Grow()
{
    std::vector<Answers> old(std::max<std::size_t>(16, m_answers.size() * 2));
    old.swap(m_answers);
    const std::size_t mask = m_answers.size() - 1;
    for (const Answers& answers : old) {
        if (!answers.m_pDev)
            continue;
        // Every entry is placed anew, because the wider mask changes its first slot.
        std::size_t slot = Spread(answers.m_pDev, mask);
        while (m_answers[slot].m_pDev)
            slot = (slot + 1) & mask;
        m_answers[slot] = answers;
    }
}
