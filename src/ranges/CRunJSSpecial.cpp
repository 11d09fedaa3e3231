// The switch of a JSA elbow or straight piece between its standard and its
// made-to-measure part, and the page list of the selected element.

#include "ranges/CRunJS.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::uint32_t kUndoSpecialPart = UndoCode('D', 'p');

// The number after the first "key" of the text; -1 when absent.
int Value(const std::wstring& text, std::wstring_view key)
{
    bool found = false;
    const int value = qlm::ref::Param(text, key, &found);
    return found ? value : -1;
}

// Replaces every occurrence; the number of replacements.
int Replace(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    return qlm::ReplaceAll(text, from, to);
}

// The part of a reference that names the part: up to its " \n" and its
// parameters. From the fourth character on the first blank ends the part
// whether or not a line break follows it, so only a " \n" within the first
// four characters needs looking for.
std::wstring_view BaseOf(std::wstring_view reference)
{
    const std::size_t early = reference.substr(0, 4).find(L" \n");
    if (early != std::wstring_view::npos)
        return reference.substr(0, early);
    return reference.substr(0, reference.find(L' ', 3));
}

// The number the text starts with, read as TextToInt reads it; a text that
// starts with a digit is read here without the general parser.
int SpecialLeadingNumber(std::wstring_view text)
{
    if (text.empty() || text[0] < L'0' || text[0] > L'9')
        return qlm::TextToInt(text);
    long long value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && value <= INT_MAX; ++i)
        value = value * 10 + (text[i] - L'0');
    return static_cast<int>(std::min<long long>(value, INT_MAX));
}

// The form of an elbow by its element code: -1 standard with a
// made-to-measure form, 1 made to measure with a standard form, else 0.
int ElbowState(std::wstring_view code)
{
    using namespace std::string_view_literals;
    // "41A" to "43A" and "41F" to "43F" at the end.
    if (code.size() >= 3) {
        const std::wstring_view last = code.substr(code.size() - 3);
        if (last[0] == L'4' && last[1] >= L'1' && last[1] <= L'3' && (last[2] == L'A' || last[2] == L'F'))
            return -1;
    }
    return code.ends_with(L"4AM"sv) || code.ends_with(L"CFM"sv) ? 1 : 0;
}

// The same for a straight joint piece.
int JointState(std::wstring_view code)
{
    using namespace std::string_view_literals;
    if (code == L"ET43A"sv || code == L"ET43AF"sv)
        return -1;
    return code == L"ET4AM"sv || code == L"ET4AFM"sv ? 1 : 0;
}

} // namespace

// Mode 0 returns before Convert, the step that rewrites the part, which is why the const can be
// cast away here.
int CRunJS::CheckSpecialElement(const CDev* element)
{
    return CheckSpecialElement(const_cast<CDev*>(element), 0);
}

// Mode 0 reports the form of the part: -1 standard, 1 made to measure, 0 without another form.
// Mode 1 or -1 asks for that form and converts the part if needed. The result is then the mode
// when the part has or takes that form, and 0 when it cannot.
int CRunJS::CheckSpecialElement(CDev* element, int mode)
{
    using namespace std::string_view_literals;
    if (m_nState == 0 || !element || !IsJsa())
        return 0;
    CDev* part = element->FindNonGenericNeighbour();
    if (!part || part->m_strRef.size() <= 9)
        return 0;
    // Only elbows, joints and kits have another form.
    const bool elbowType = part->m_nType == CDev::typeElbow;
    const bool jointType = part->m_nType == CDev::typeJoint || part->m_nType == CDev::typeKit;
    if ((!elbowType && !jointType) || !std::wstring_view(part->m_strRef).starts_with(L"JSA"sv))
        return 0;
    const std::wstring_view baseView = BaseOf(part->m_strRef);
    // Four characters are enough for the longest rating: "1000" reads as 1000, "250D" stops at the
    // letter and reads as 250.
    const int t = SpecialLeadingNumber(qlm::ref::Mid(baseView, 3, 4));
    if (t != 250 && t != 400 && t != 630 && t != 1000)
        return 0;
    // The element code follows the rating, at 7 after four digits and at 6 after three. The min
    // keeps substr from throwing when the base is shorter.
    const std::wstring_view codeView = baseView.substr(std::min<std::size_t>(baseView.size(), t == 1000 ? 7 : 6));
    const bool elbow = elbowType && codeView.starts_with(L"DL"sv);
    const bool joint = jointType && codeView.starts_with(L"ET"sv);
    if (mode == 0)
        return elbow ? ElbowState(codeView) : joint ? JointState(codeView) : 0;

    const std::wstring& ref = part->m_strRef;
    // Copies, because the views point into part->m_strRef, which Convert overwrites.
    const std::wstring base(baseView);
    const std::wstring code(codeView);
    std::wstring next;
    std::wstring params;
    int state = 0;
    if (elbow) {
        state = CheckElbow(*element, ref, base, t, code, mode, next, params);
    } else if (joint) {
        state = JointState(code);
        if (state == -1 && mode == 1) {
            next = base;
            // The longer code goes first: "ET43A" is also the start of "ET43AF", and replacing it
            // first would give "ET4AMF".
            if (Replace(next, L"ET43AF", L"ET4AFM") == 0)
                Replace(next, L"ET43A", L"ET4AM");
        } else if (state == 1 && mode == -1) {
            next = base;
            if (Replace(next, L"ET4AFM", L"ET43AF") == 0)
                Replace(next, L"ET4AM", L"ET43A");
        }
    }
    if (mode == state)
        return state;
    if (next.empty())
        return 0;
    Convert(*part, base, next, params);
    return mode;
}

// Works out the target reference of an elbow without changing the part. next stays empty when the
// mode does not lead away from the current form; params is filled if the two legs change places
// and both A and B are above 0. The result is the current form.
int CRunJS::CheckElbow(const CDev& element, const std::wstring& ref, const std::wstring& base, int t,
                       const std::wstring& code, int mode, std::wstring& next, std::wstring& params) const
{
    int b = 0;
    if (mode != 0) {
        // The side is taken between the port opposite the entry and the first other port with a
        // neighbour; other stays -1 if there is none.
        const int back = OppositePort(element.m_nEntryPort);
        int other = -1;
        for (int port = 0; port < CDev::kPorts && other < 0; ++port)
            if (port != back && element.m_pNeighbour[static_cast<std::size_t>(port)])
                other = port;
        b = GetConnectionSide(element, back, other, 0);
    }
    // Missing parameters read as -1, so the tests for values above 0 below reject them as well.
    const int a = Value(ref, L"A=");
    const int xa = Value(ref, L"Xa=");
    const int ya = Value(ref, L"Ya=");
    const int bb = Value(ref, L"B=");
    const int xb = Value(ref, L"Xb=");
    const int yb = Value(ref, L"Yb=");

    const int state = ElbowState(code);
    int d = 0;
    if (state == -1) {
        if (mode == 1) {
            // d counts the DLL replacements, so it is non-zero when the legs change places.
            // "JSA250DLL41A" first becomes "JSA250DLL41AM", then "JSA250DLC41AM" and at last
            // "JSA250DLC4AM".
            next = base + L"M";
            d = Replace(next, L"DLL", L"DLC");
            Replace(next, L"DLR", L"DLC");
            for (const wchar_t* size : {L"41A", L"42A", L"43A"})
                Replace(next, size, L"4A");
            for (const wchar_t* size : {L"41F", L"42F", L"43F"})
                Replace(next, size, L"4CF");
        }
    } else if (state == 1) {
        if (mode == -1) {
            // g is the leg length that A and B are compared with: 250 up to rating 400 and 290
            // above, with 250 lowered to 200 for DLC codes.
            int g = t > 400 ? 290 : 250;
            next = base.substr(0, base.size() - 1);
            if (qlm::StartsWith(code, L"DLC")) {
                if (b == 1) {
                    d = Replace(next, L"DLC", L"DLL");
                } else {
                    Replace(next, L"DLC", L"DLR");
                    d = 0;
                }
                if (g == 250)
                    g = 200;
            }
            // 41 means that the leg which will be A measures g, 42 that the other does, 43
            // neither; if both do, 41 wins. For "JSA250DLC4AM" with A=200 and B=300, g is 200:
            // with b other than 1 the result is "JSA250DLR41A", with b equal to 1 it is
            // "JSA250DLL42A".
            const wchar_t* size = ((a == g && d == 0) || (bb == g && d != 0))   ? L"41"
                                  : ((bb == g && d == 0) || (a == g && d != 0)) ? L"42"
                                                                                  : L"43";
            if (Replace(next, L"4CF", std::wstring(size) + L"F") == 0)
                Replace(next, L"4A", std::wstring(size) + L"A");
        }
    }
    // With d set the legs swap, and so do their offsets, with X and Y exchanged:
    // A=200,B=300,Xa=10,Ya=20 becomes A=300,B=200,Xb=20,Yb=10. When params stays empty, Convert
    // keeps the old parameters.
    if (!next.empty() && d != 0 && a > 0 && bb > 0) {
        if (xa > 0 && ya > 0)
            params = qlm::FormatText(L"A=%d,B=%d,Xb=%d,Yb=%d", bb, a, ya, xa);
        else if (xb > 0 && yb > 0)
            params = qlm::FormatText(L"A=%d,B=%d,Xa=%d,Ya=%d", bb, a, yb, xb);
        else
            params = qlm::FormatText(L"A=%d,B=%d", bb, a);
    }
    return state;
}

// The bill loses the old reference before the text changes and gains a line for the new one
// afterwards, so its count follows the part. Without a document the change is made without an undo
// step.
void CRunJS::Convert(CDev& part, const std::wstring& base, const std::wstring& next, const std::wstring& params)
{
    // One undo step restores the old part and its line.
    CPavinDoc* doc = GetDocument();
    if (doc)
        doc->GetUndoManager().Snapshot(kUndoSpecialPart, true, false);
    std::wstring ref = part.m_strRef;
    GetBill().RemoveReference(ref, 1);
    if (const std::size_t at = ref.find(base); at != std::wstring::npos)
        ref.replace(at, base.size(), next);
    if (!params.empty()) {
        const std::size_t newline = ref.find(L'\n');
        const std::wstring tail = newline == std::wstring::npos || newline == 0 ? std::wstring() : ref.substr(newline);
        const std::size_t k = ref.find(L'=');
        if (k != std::wstring::npos && k > 0)
            ref = ref.substr(0, k - 1) + params + tail;
    }
    part.m_strRef = ref;
    AddGridLine(ref, 1);
    if (doc)
        doc->GetUndoManager().Commit(kUndoSpecialPart);
}

// The group page, if there is one, ends the copy of the base pages and is appended again at the
// end, so the pages added in between stand before it. Base pages after it are dropped.
CRunJS::PageList CRunJS::GetElementPages(CDev& element, const PageList& basePages)
{
    enum { kJoint = 1, kElbow = 3, kGroup = 4, kRiser = 7, kMounting = 8, kOption = 9 };
    const CPageEntry* const group = GetElementPage(kGroup);
    PageList list;
    for (const CPageEntry& page : basePages) {
        if (group && page.SamePage(*group))
            break;
        list.push_back(page);
        list.back().mode = 0;
    }
    auto add = [&](int slot, int mode) {
        const CPageEntry* page = GetElementPage(slot);
        // One slot stays free for the group page, so an added page cannot push the list past
        // kElementPageSlots.
        if (!page || list.size() + 1 >= static_cast<std::size_t>(kElementPageSlots))
            return;
        list.push_back(*page);
        list.back().mode = mode;
    };
    if (CDevSelection::Part() >= CDevSelection::partBody) {
        const int subtype = element.GetSubtype();
        if (element.m_nType == CDev::typeKit)
            add(kRiser, 0);
        else if (element.m_nType == CDev::typeElbow)
            add(kElbow, IsJsa() ? 0 : 1);
        else if (element.m_nType == CDev::typeStart && (subtype == 2 || subtype == 5 || subtype == 8 || subtype == 9))
            add(kMounting, 0);
    }
    // Either answer, -1 or 1, means that the part has a second form to offer.
    if (CheckSpecialElement(&element, 0) != 0)
        add(kOption, 0);
    if (element.m_nType == CDev::typeTapOff && element.GetVariant() == 4)
        add(kJoint, 1);
    if (group) {
        list.push_back(*group);
        list.back().mode = 0;
    }
    return list;
}

std::vector<CPageEntry> CRunJS::GetElementPageKinds(CDev& element)
{
    return GetElementPages(element, CRun::GetElementPageKinds(element));
}
