// The joint marks of JT runs: the user marks a joint that the calculation
// made, the next calculation removes every joint and makes them again, and
// the mark must come back on the joint at the same place. A mark is kept as
// its anchor (the fitting behind the joint), the direction from it, the
// joint's straight variant and its ordinal among the joints of that variant
// in that direction. In the ".run" file the marks travel in the run property
// "PJP".

#include "runs/CRun.h"

#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CDev.h"
#include "runs/DevEditing.h"

#include <charconv>
#include <optional>

namespace {

// The "PJP" text is read from files written from this version on.
constexpr std::uint16_t kMarksVersion = 623;

int MarkOf(const CDev& dev) { return static_cast<int>((dev.m_nCode & CDev::kJointMarkBits) >> 12); }

bool IsFitting(const CDev& dev) { return CElementType::IsPathOrBend(dev.m_nType); }

bool IsCountedJoint(const CDev& dev, int variant)
{
    return dev.m_nType == CDev::typeJoint && dev.m_nPlaced != 0 && dev.GetVariant() == variant;
}

// A whole number of at most nine digits from the text; none for anything
// else.
std::optional<int> ReadNumber(std::wstring_view text)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return value;
}

std::optional<int> ReadDigit(wchar_t c)
{
    if (c < L'0' || c > L'9')
        return std::nullopt;
    return c - L'0';
}

} // namespace

void CRun::TrackJointMarks(int kind, CDev* element)
{
    if (!ModelTraitsOf(m_strCatalog).tracksJointMarks)
        return;
    // No walk may take more steps than the run has elements, whatever its
    // links say.
    const std::size_t steps = m_arrDevs.size() + 1;

    switch (kind) {
    case -1:
        std::erase_if(m_jointMarks, [element](const CJointMark& mark) { return mark.m_pAnchor == element; });
        return;

    case 0: {
        if (m_nState != 0)
            m_jointMarks.clear();
        for (auto it = m_arrDevs.rbegin(); it != m_arrDevs.rend(); ++it) {
            const CDev& joint = **it;
            if (joint.m_nType != CDev::typeJoint || joint.m_nPlaced == 0 || MarkOf(joint) == 0)
                continue;
            const int variant = joint.GetVariant();
            const int back = joint.GetParentPort();
            int ordinal = 0;
            const CDev* at = &joint;
            for (std::size_t step = 0; at && step < steps; ++step) {
                if (IsCountedJoint(*at, variant))
                    ++ordinal;
                if (IsFitting(*at))
                    break;
                at = DevEditing::NeighbourAt(*at, back);
            }
            if (at && IsFitting(*at))
                m_jointMarks.push_back({const_cast<CDev*>(at), joint.m_nEntryPort, variant, ordinal, MarkOf(joint)});
        }
        return;
    }

    case 1:
        for (const CJointMark& mark : m_jointMarks) {
            int ordinal = 0;
            CDev* at = DevEditing::NeighbourAt(*mark.m_pAnchor, mark.m_nPort);
            for (std::size_t step = 0; at && step < steps; ++step) {
                if (IsCountedJoint(*at, mark.m_nVariant) && ++ordinal == mark.m_nOrdinal) {
                    const std::uint32_t bits = static_cast<std::uint32_t>(mark.m_nMark & 0xF) << 12;
                    at->m_nCode = (at->m_nCode & ~CDev::kJointMarkBits) | bits;
                    at->m_nBaseCode = (at->m_nBaseCode & ~CDev::kJointMarkBits) | bits;
                    break;
                }
                at = DevEditing::NeighbourAt(*at, mark.m_nPort);
            }
        }
        m_jointMarks.clear();
        return;

    case 2: {
        std::wstring text;
        for (const CJointMark& mark : m_jointMarks) {
            const int index = mark.m_pAnchor->GetIndexInRun();
            // The file gives the variant one digit.
            if (index < 0 || mark.m_nVariant > 9)
                continue;
            text += qlm::FormatText(L"%d/%01d%01d%d/%d/", index, mark.m_nPort, mark.m_nVariant, mark.m_nOrdinal,
                                    mark.m_nMark);
        }
        CObjWithProp::SetProp(L"PJP", text);
        return;
    }

    case 3: {
        m_jointMarks.clear();
        const std::wstring* stored = CObjWithProp::GetProp(L"PJP");
        const std::wstring text = stored ? *stored : std::wstring();
        CObjWithProp::SetProp(L"PJP", L"");
        if (!m_pDoc || m_pDoc->GetDocVersion() < kMarksVersion)
            return;
        std::wstring_view rest = text;
        while (!rest.empty()) {
            // anchor "/" port variant ordinal "/" mark "/"
            const std::size_t slash1 = rest.find(L'/');
            const std::size_t slash2 = slash1 == std::wstring_view::npos ? slash1 : rest.find(L'/', slash1 + 1);
            const std::size_t slash3 = slash2 == std::wstring_view::npos ? slash2 : rest.find(L'/', slash2 + 1);
            if (slash3 == std::wstring_view::npos) {
                m_jointMarks.clear();
                return;
            }
            const std::optional<int> index = ReadNumber(rest.substr(0, slash1));
            const std::wstring_view middle = rest.substr(slash1 + 1, slash2 - slash1 - 1);
            const std::optional<int> port = middle.size() >= 3 ? ReadDigit(middle[0]) : std::nullopt;
            const std::optional<int> variant = middle.size() >= 3 ? ReadDigit(middle[1]) : std::nullopt;
            const std::optional<int> ordinal = middle.size() >= 3 ? ReadNumber(middle.substr(2)) : std::nullopt;
            const std::optional<int> mark = ReadNumber(rest.substr(slash2 + 1, slash3 - slash2 - 1));
            const bool anchored = index && *index < static_cast<int>(m_arrDevs.size()) &&
                                  IsFitting(*m_arrDevs[static_cast<std::size_t>(*index)]);
            if (!anchored || !port || *port >= CDev::kPorts || !variant || !ordinal || !mark) {
                m_jointMarks.clear();
                return;
            }
            m_jointMarks.push_back({m_arrDevs[static_cast<std::size_t>(*index)].get(), *port, *variant, *ordinal,
                                    *mark});
            rest.remove_prefix(slash3 + 1);
        }
        return;
    }

    default:
        return;
    }
}
