// Run-wide edits along the path: the run's orientation, its reversal (the far
// end becomes the start) and the "INV" option of the JS catalogues.

#include "runs/CRun.h"

#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "platform/core/FrameworkText.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"

#include <vector>

namespace {

constexpr std::uint32_t kUndoReverseRun = UndoCode('R', 'I');
constexpr unsigned kFarEndNotAStart = 31561;
constexpr unsigned kRunReversed = 30210;

void ShowMessage(unsigned id)
{
    if (CDesignApp* app = CDesignApp::Get())
        app->ShowMessage(AfxLoadString(id));
}

// The mark sits in both codes, as TrackJointMarks writes it, so both are cleared together.
void ClearJointMarks(CDev& dev)
{
    dev.m_nCode &= ~CDev::kJointMarkBits;
    dev.m_nBaseCode &= ~CDev::kJointMarkBits;
}

// The next element of a run's line: the straight continuation, else the
// first other linked port that is not the parent port. Gives the port.
CDev* NextAlongLine(const CDev& dev, int& port)
{
    // The entry port names the direction of travel, so the neighbour there is the one straight
    // ahead, away from the parent.
    const int entry = dev.m_nEntryPort;
    if (entry >= 0 && entry < CDev::kPorts && dev.m_pNeighbour[static_cast<std::size_t>(entry)]) {
        port = entry;
        return dev.m_pNeighbour[static_cast<std::size_t>(entry)];
    }
    const int parentPort = dev.GetParentPort();
    for (int p = 0; p < CDev::kPorts; ++p)
        if (p != parentPort && dev.m_pNeighbour[static_cast<std::size_t>(p)]) {
            port = p;
            return dev.m_pNeighbour[static_cast<std::size_t>(p)];
        }
    // At the end of the line `port` keeps its former value; callers must test the pointer before
    // using it.
    return nullptr;
}

// Exchanges one opposite pair and leaves the other alone: without neutralSide 16 becomes 64 and 32
// stays 32; with it 32 becomes 128 and 16 stays 16.
int SwapOrientation(int orientation, bool neutralSide)
{
    const int a = neutralSide ? 32 : 16;
    const int b = neutralSide ? 128 : 64;
    return orientation == a ? b : orientation == b ? a : orientation;
}

} // namespace

// --- Orientation ---

void CRun::SetOrientation(int orientation)
{
    if (orientation == m_nOrientation)
        return;
    const bool startsKeepMarks = ModelTraitsOf(m_strCatalog).startsKeepJointMarks;
    // Orientation 0 is not stored: it only derives the elements' orientations again from the
    // start, without the reset and without clearing marks or properties.
    if (orientation != 0) {
        ResetRun(1);
        m_nOrientation = orientation;
    }
    auto clearMarks = [startsKeepMarks](CDev& dev) {
        if (!(startsKeepMarks && dev.m_nType == CDev::typeStart))
            ClearJointMarks(dev);
        if (dev.m_nType == CDev::typeStart && dev.m_nEntryPort != 2 && dev.m_nEntryPort != 3)
            dev.SetProp(L"CAPOT", L"");
    };
    CDev* start = NextPathElement(true, false);
    if (!start)
        return;
    if (orientation != 0) {
        start->m_nOrientation = orientation;
        clearMarks(*start);
    }
    // The start was set above because it has no parent to follow. Each later element reads its
    // parent's orientation, so the walk must reach parents before their children.
    for (CDev* dev = NextPathElement(false, false); dev; dev = NextPathElement(false, false)) {
        if (CDev* parent = dev->GetParent())
            dev->m_nOrientation = parent->GetNeighbourOrientation(dev->m_nEntryPort);
        if (orientation == 0)
            continue;
        clearMarks(*dev);
        if (dev->m_nType == CDev::typeElbow) {
            dev->SetProp(L"ELBOW_ANGL", L"");
            dev->SetProp(L"ELBOW_LENG", L"");
            dev->UpdateState(1);
        }
    }
}

// --- Reversal ---

int CRun::ReverseRun()
{
    CDev* start = GetOrigin();
    if (!start)
        return 0;
    // The line from the start to the far end, and the port that leads on
    // from each element. The end is found first, so that a refusal leaves
    // the run as it was.
    std::vector<CDev*> line{start};
    // onward[i] is the port of line[i] that leads to line[i + 1], so this list is one shorter than
    // the line.
    std::vector<int> onward;
    int port = -1;
    for (CDev* next = NextAlongLine(*start, port); next; next = NextAlongLine(*line.back(), port)) {
        onward.push_back(port);
        line.push_back(next);
    }
    CDev* end = line.back();
    if (end->m_nType != CDev::typeStart) {
        ShowMessage(kFarEndNotAStart);
        return 0;
    }
    // The snapshot comes after the last refusal and before the reset, so it holds the run still
    // unchanged and a refused reversal takes none.
    if (m_pDoc)
        m_pDoc->GetUndoManager().Snapshot(kUndoReverseRun, true, true);
    // The reset takes the calculated joints out of the line: walk it again.
    ResetRun(1);
    MarkDocumentModified();
    line.assign(1, start);
    onward.clear();
    for (CDev* next = NextAlongLine(*start, port); next; next = NextAlongLine(*line.back(), port)) {
        onward.push_back(port);
        line.push_back(next);
    }
    end = line.back();

    // The lowest phase bit goes to flag 0x10 and the next two to 0x100 and 0x200, while 0x20 is
    // left cleared. Phase order 5 gives 0x10 and 0x200, together 0x210.
    const int phase = end->GetPhaseOrder(0);
    m_nFlags &= ~0x330u;
    m_nFlags |= (phase & 1) ? 0x10u : 0u;
    m_nFlags |= static_cast<std::uint32_t>((phase >> 1) & 3) << 8;

    const CRangeModelTraits traits = ModelTraitsOf(m_strCatalog);
    // An element holds the length of the piece between itself and its parent. When the parent
    // changes sides, that piece passes to the neighbour nearer the old start: lengths 0, 300, 500
    // become 300, 500, 0. Going forward, g is read before its own turn overwrites it.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        CDev& e = *line[i];
        CDev& g = *line[i + 1];
        // The path now arrives through the port that used to lead on, so straight ahead is the
        // opposite one.
        e.m_nEntryPort = OppositePort(onward[i]);
        e.m_nLength = g.m_nLength;
        e.m_nDrawnLength = g.m_nDrawnLength;
        e.m_nCode = (e.m_nCode & ~CDev::kVariantBits) | (g.m_nCode & CDev::kVariantBits);
        e.m_nBaseCode = (e.m_nBaseCode & ~CDev::kVariantBits) | (g.m_nCode & CDev::kVariantBits);
        // Starts keep these bits here; the walk at the end changes them for the starts that need
        // it.
        if (e.m_nType != CDev::typeStart)
            ClearJointMarks(e);
        // The offset follows the direction of the path, so its sign turns with it: 30 becomes -30.
        if (e.m_nType == CDev::typeKit)
            if (const std::wstring* offset = e.GetProp(L"KITCF"); offset && qlm::TextToInt(*offset) != 0)
                e.SetProp(L"KITCF", qlm::FormatInt(-static_cast<long long>(qlm::TextToInt(*offset))));
        for (std::wstring_view option : traits.reversedOptions)
            if (!option.empty() && ElementOption(option, g, -1)) {
                ElementOption(option, g, 0);
                ElementOption(option, e, 1);
            }
        if (!traits.reversedProperty.empty())
            if (const std::wstring* moved = g.GetProp(traits.reversedProperty); moved && !moved->empty()) {
                const std::wstring name(traits.reversedProperty);
                // The value is copied before g's property is emptied, since `moved` points at the
                // property's own text.
                const std::wstring value = *moved;
                g.SetProp(name, L"");
                e.SetProp(name, value);
            }
        // OptionINV may pass on along the entry port to another element. Here e already points
        // towards the old start while g still points the old way, so the option is taken off on
        // one side and set on the other.
        if (OptionINV(g, -1)) {
            OptionINV(g, 0);
            OptionINV(e, 1);
        }
    }
    // The loop stops before the far end, which is now the start: it is turned here and has no
    // piece before it, hence the zero lengths.
    end->m_nEntryPort = OppositePort(end->m_nEntryPort);
    end->m_nLength = end->m_nDrawnLength = 0;
    end->m_bPortOpen.fill(0);
    m_pCurrent = end;
    if (m_pDoc) {
        m_pDoc->MoveHeadTo(end->m_ptPos, static_cast<std::uint32_t>(end->GetPortMask()));
    }

    const std::wstring* side = GetProp(L"COTE_NEUTRE");
    const int neutralSide = side ? qlm::TextToInt(*side) : 0;
    // Neutral side 2 or 3 exchanges 32 and 128, any other value or a missing property 16 and 64.
    end->m_nOrientation = SwapOrientation(end->m_nOrientation, neutralSide == 2 || neutralSide == 3);
    m_nOrientation = end->m_nOrientation;
    for (CDev* dev = NextPathElement(true, false); dev; dev = NextPathElement(false, false)) {
        if (dev != end)
            if (CDev* parent = dev->GetParent())
                dev->m_nOrientation = parent->GetNeighbourOrientation(dev->m_nEntryPort);
        const int subtype = dev->GetSubtype();
        // For these starts bit 0x1000 is flipped and the two highest mark bits are cleared, in
        // both codes: 0x1000 becomes 0, 0 becomes 0x1000 and 0x5000 becomes 0.
        if (traits.reversalTurnsStarts && dev->m_nType == CDev::typeStart &&
            (subtype == 3 || (subtype == 6 && ((dev->m_nCode >> 20) & 0xF) > 1))) {
            for (std::uint32_t* code : {&dev->m_nCode, &dev->m_nBaseCode})
                *code = (*code ^ 0x1000u) & ~0xC000u;
        }
    }
    ApplyHousingSize(nullptr, 0);
    if (m_pDoc)
        m_pDoc->UpdateAllViews(nullptr);
    ShowMessage(kRunReversed);
    return 1;
}

// --- The JS "INV" option ---

int CRun::OptionINV(CDev& element, int n)
{
    // Asked once per cut joint of every range; the lookup costs a few
    // comparisons of the code's letters.
    if (!ModelTraitsOf(m_strCatalog).invOption)
        return 0;
    // The option is kept on the first element along the entry port that is neither a placed joint
    // nor a kit with zero low bytes in both codes. If the line ends earlier, the last element
    // reached holds it.
    CDev* owner = &element;
    auto passes = [](const CDev& dev) {
        return (dev.m_nType == CDev::typeJoint && dev.IsPlaced()) ||
               (dev.m_nType == CDev::typeKit && (dev.m_nCode & 0xFF) == 0 && (dev.m_nBaseCode & 0xFF) == 0);
    };
    // No more steps than the run has elements, whatever the links say.
    std::size_t left = m_arrDevs.size();
    while (passes(*owner) && owner->m_nEntryPort >= 0 && owner->m_nEntryPort < CDev::kPorts &&
           owner->m_pNeighbour[static_cast<std::size_t>(owner->m_nEntryPort)] && left-- > 0)
        owner = owner->m_pNeighbour[static_cast<std::size_t>(owner->m_nEntryPort)];
    // A negative n only asks and answers 1 or 0; 0 empties the property and other values set it. A
    // change returns 1 even when it clears, so the result is no reading of the option.
    if (n < 0) {
        const std::wstring* value = owner->GetProp(L"INV");
        return value && qlm::TextToInt(*value) != 0 ? 1 : 0;
    }
    owner->SetProp(L"INV", n == 0 ? L"" : L"1");
    return 1;
}
