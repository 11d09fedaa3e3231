// The JR element pass: whole-length joints and barriers, the standard form
// of elbows that fit, fire barriers between joints, the parts of connection
// units, the alternate housing along the run, the catalogue form of every
// reference and, for the whole run, the joint accessories.

#include "ranges/CSplitEngineJR.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CDesignApp.h"
#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJR.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CHousingRow.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::IsCode;
using qlm::ref::Param;
using split::Neighbour;
using namespace std::string_view_literals;

namespace {

// Gives the elements their final references after splitting and adds the side parts that follow
// from them. For each element ProcessElement settles whole lengths and standard elbows, then
// barriers and connection units, and last converts the reference to its catalogue form and plans
// supports. A barrier may hand its line to the joint ahead, and from then on that joint is the one
// converted. Group numbers and the long-branch flag are engine members carried from element to
// element, and the turn with index 1 adds the accessories counted over the whole run.
std::vector<int> ProcessNumbers(std::wstring_view text)
{
    std::vector<int> numbers;
    std::size_t at = 0;
    for (;;) {
        const std::size_t slash = text.find(L'/', at);
        // At least one entry is pushed, even for an empty text, and the callers rely on this when
        // they take front() without a check.
        numbers.push_back(qlm::TextToInt(text.substr(at, slash == std::wstring_view::npos ? slash : slash - at)));
        if (slash == std::wstring_view::npos)
            break;
        at = slash + 1;
    }
    return numbers;
}

std::wstring PropText(const CDev& element, const wchar_t* name)
{
    // A missing property and an empty one look the same to the caller.
    const std::wstring* value = element.GetProp(name);
    return value ? *value : std::wstring();
}

// The text after the first ":" ("" without one).
std::wstring Comment(const std::wstring& text)
{
    const std::size_t colon = text.find(L':');
    return colon == std::wstring::npos ? std::wstring() : text.substr(colon + 1);
}

// Pieces of the cover and the joint-block boxes: up to 4, then 4 up to 12,
// then a quarter rounded up.
int CoverCount(int joints) { return joints <= 4 ? joints : joints <= 12 ? 4 : (joints + 3) / 4; }

// Tenths of a piece of parts 15 and 16 per joint, by housing height and width.
int FactorTenths(int height, int width)
{
    struct Factor {
        int height;
        int width;
        int tenths;
    };
    static constexpr Factor kFactors[] = {
        {90, 90, 7},    {110, 100, 8},  {130, 100, 8},  {110, 120, 9},  {150, 100, 9},  {130, 120, 10},
        {190, 100, 10}, {150, 120, 11}, {190, 120, 12}, {230, 100, 12}, {270, 100, 13}, {230, 120, 14},
        {270, 120, 15}, {380, 100, 20}, {460, 100, 21}, {380, 120, 22}, {460, 120, 23}, {540, 100, 23},
        {540, 120, 27}};
    // Only exact pairs count. A housing size outside the table gives 0 and so adds nothing to
    // parts 15 and 16.
    for (const Factor& f : kFactors)
        if (f.height == height && f.width == width)
            return f.tenths;
    return 0;
}

int BoxCount(int joints, int height)
{
    // Taller housings put fewer joints in a box, and a started box counts whole: 31 joints at
    // height 230 need (31 + 14) / 15 = 3.
    const int per = height < 190 ? 20 : height < 380 ? 15 : 10;
    return (joints + per - 1) / per;
}

} // namespace

void CSplitEngineJR::ProcessElement(CDev& element, int index)
{
    // This is a reference to the element's live text, not a copy, so each later test sees what the
    // steps before it have exchanged.
    const std::wstring& reference = element.m_strRef;

    // Joints and barriers of a whole standard length.
    if ((element.m_nType == CDev::typeJoint || element.m_nType == CDev::typeKit) &&
        IsCode(reference, 5, {L"ET"sv, L"FT"sv}) && At(reference, 8) == L'A') {
        // The first eight characters are kept, then come 30, thirteen blanks and the fixed length.
        // The text is built completely before the exchange because it is copied out of the
        // reference being replaced.
        std::wstring whole;
        whole.reserve(8 + 2 + 13 + 6);
        whole.append(reference, 0, 8);
        whole += L"30";
        whole.append(13, L' ');
        whole += L"x=3000";
        ExchangeLine(element, std::move(whole));
    }

    // A made-to-measure elbow whose lengths its standard form also takes.
    if (element.m_nType == CDev::typeElbow && (At(reference, 5) == L'L' || At(reference, 5) == L'F') &&
        At(reference, 8) == L'C') {
        std::wstring standard = reference;
        // Only position 8 changes, so the dimension text behind the key is carried over to the
        // standard form.
        standard[8] = L'B';
        const int x = Param(reference, L"x=");
        const int y = Param(reference, L"y=");
        // The lookup key must not contain the parameters: the text is cut before the first equals
        // sign, limited to key length and padded with blanks if shorter.
        std::wstring key = standard.substr(0, std::min<std::size_t>(standard.find(L'='), standard.size()));
        key = key.substr(0, qlm::ref::kLength);
        key.resize(qlm::ref::kLength, L' ');
        const CSplitRow row = m_pRun->FindSplitRow(key);
        int six = -1;
        int sixLast = -1;
        int low = -1;
        int high = -1;
        CRun::ParseRange(row.m_strLeg[5], six, sixLast);
        CRun::ParseRange(row.m_strLeg[0], low, high);
        // Both lengths must be present, each must lie in the first window, and their sum may not
        // exceed the first number of the sixth. With a window of 250 to 600 and a limit of 800,
        // 300 and 350 pass, while 550 and 400 fail at 950.
        if (!row.m_strPartRef.empty() && x != 0 && y != 0 && six >= x + y && x >= low && x <= high && y >= low &&
            y <= high)
            ExchangeLine(element, standard);
    }

    // This is the element whose reference is converted and supported below: the element itself,
    // unless a barrier has passed its line to a joint.
    CDev* lineHolder = &element;
    if (element.m_nType == CDev::typeKit)
        if (CDev* joint = ProcessFireBarrier(element))
            lineHolder = joint;

    bool marked = false;
    if (element.m_nType == CDev::typeStart) {
        ProcessStart(element);
        // The mark is read before the conversion below, which may rewrite the prefix it tests for.
        marked = element.GetSubtype() == 7 && qlm::StartsWith(element.m_strRef, L"JRA50RT");
    }

    if (element.m_nType == CDev::typeStart ||
        (element.m_nType == CDev::typeSpecial && element.GetSubtype() == 13)) {
        if (CRunJR::GetLongestBranch(element, -1) != 0 && element.m_nType == CDev::typeStart)
            m_bLongBranch = true;
    }

    // The alternate housing along the run.
    const bool alternate = (element.m_nJRFlags & kJRAlternateHousing) != 0;
    const bool wall = element.m_nType == CDev::typeSpecial && element.GetSubtype() == 15;
    if ((alternate || wall) && IsCode(element.m_strRef, 5, {L"FC"sv, L"FP"sv, L"FT"sv, L"RU"sv})) {
        const CHousingRow housing = RunHousing(true);
        const int less = element.m_nType == CDev::typeSpecial ? 40 : 0;
        // Inside an alternate stretch the section is set from the parent neighbour; a wall outside
        // one sets it from itself.
        CDev* from = alternate ? Neighbour(&element, element.GetParentPort()) : &element;
        if (from)
            from->SetSectionAlongRun(housing.m_nWidth - less, housing.m_nHeight - less, alternate ? -248 : -247,
                                     1024);
    }

    // The catalogue form.
    std::wstring catalogue;
    if (JR().NormalizeRating(lineHolder->m_strRef, catalogue, 0, Basis()) == 1) {
        // The replacement prefix is eleven characters long, as is the piece it displaces, so the
        // rest of the reference keeps its positions.
        if (marked)
            catalogue = L"JRA2500RT55" + (catalogue.size() > 11 ? catalogue.substr(11) : std::wstring());
        // ExchangeLine would give a line to an element that has none, so such an element gets the
        // new text by plain assignment.
        if (lineHolder->m_bInBom != 0)
            ExchangeLine(*lineHolder, std::move(catalogue));
        else
            lineHolder->m_strRef = std::move(catalogue);
    }
    PlanSupports(*lineHolder);
    if (marked)
        if (const std::wstring side = qlm::TrimRight(lineHolder->m_strRef); !side.empty()) {
            // A marked unit is counted a second time through a separate quantity element with the
            // same reference and its own grid line. The run takes ownership with the move, so the
            // grid line is added from the line holder's text and not from the part.
            auto part = std::make_unique<CDev>();
            part->m_pRun = m_pRun;
            part->m_nType = CDev::typeQuantity;
            part->m_nPlaced = 1;
            part->m_bModified = 1;
            part->m_strRef = lineHolder->m_strRef;
            m_pRun->AddElement(std::move(part));
            m_pRun->AddGridLine(lineHolder->m_strRef, 1);
        }

    // Accessories depend on all joints of the run, so they are added on this one turn and not for
    // each element.
    if (index == 1) {
        AddJointAccessories();
        CDesignApp* app = CDesignApp::Get();
        // The message needs an interactive calculation, a start element, no remarks and a running
        // application; the flag itself is kept either way.
        if (m_bLongBranch && element.m_nType == CDev::typeStart && HasRemarks() == 0 && m_nMode == 1 && app)
            app->ShowMessage(RemarkText(30097));
    }
}

CDev* CSplitEngineJR::ProcessFireBarrier(CDev& element)
{
    CDev* ahead = Neighbour(&element, element.m_nEntryPort);
    CDev* behind = Neighbour(&element, element.GetParentPort());
    const std::wstring& reference = element.m_strRef;
    const bool alternate = (element.m_nJRFlags & kJRAlternateHousing) != 0;
    if (IsAt(reference, 8, L"CF") && ahead && behind && ahead->m_nType == CDev::typeJoint &&
        behind->m_nType == CDev::typeJoint) {
        // The barrier and the joint ahead are treated as one piece whose size is the next step up.
        // Lengths of 800 and 900 make 1700, which gives size 20 and x=1700.
        const long long length = 0LL + element.m_nLength + ahead->m_nLength;
        const wchar_t* size = nullptr;
        if (length >= 300 && length <= 1000)
            size = L"10";
        else if (length > 1000 && length <= 1500)
            size = L"15";
        else if (length > 1500 && length <= 2000)
            size = L"20";
        else if (length > 2000 && length <= 2500)
            size = L"25";
        else if (length > 2500 && length <= 3000)
            size = L"30";
        if (size) {
            // A padded copy is edited, since the reference is the element's live text and its old
            // line must still be found under the old wording in ExchangeLine.
            std::wstring changed = reference.substr(0, std::min<std::size_t>(reference.size(), qlm::ref::kLength));
            changed.resize(qlm::ref::kLength, L' ');
            qlm::ref::Overlay(changed, 8, size);
            if (alternate)
                qlm::ref::Put(changed, 5, L'F');
            changed += qlm::FormatText(L"x=%lld", length);
            ExchangeLine(element, changed);
        } else {
            // Below 300 or above 3000 no size applies, so the barrier loses its line and falls
            // back to a plain device label.
            if (element.m_bInBom != 0)
                m_pRun->GetBill().RemoveReference(reference, 1);
            element.m_bInBom = 0;
            element.m_strRef = m_pRun->GetDeviceLabel(CDev::typeKit, 1);
        }
    }
    element.m_nCode &= ~0xFFu;
    const std::wstring offset = PropText(element, L"KITCF");
    // Without kit data, or in the alternate housing, the barrier stays its own line holder and the
    // caller gets null.
    if (offset.empty() || alternate)
        return nullptr;
    const std::wstring own = element.m_strRef;
    CDev* taker = nullptr;
    if (element.m_bInBom != 0) {
        // The joint takes the line only while it still carries its plain device label, so a joint
        // that already has a part reference is not overwritten.
        if (ahead && ahead->m_nType == CDev::typeJoint &&
            ahead->m_strRef == m_pRun->GetDeviceLabel(ahead->m_nType, ahead->GetSubtype())) {
            ExchangeLine(*ahead, own);
            taker = ahead;
        }
        // The barrier's own entry is removed whether or not a joint took the reference. With a
        // taker the reference stays listed once, under the joint.
        m_pRun->GetBill().RemoveReference(own, 1);
        element.m_bInBom = 0;
    }
    const std::wstring cover = JR().GetPartReference(80);
    // Part 80 may have a blank reference; the barrier then keeps its text and stays without a
    // line.
    if (!qlm::Trim(cover).empty()) {
        element.m_strRef = cover;
        m_pRun->AddGridLine(cover, 1);
        element.m_bInBom = 1;
    }
    return taker;
}

void CSplitEngineJR::ProcessStart(CDev& element)
{
    const std::wstring group = JR().RunText(L"INDEXGRP");
    std::wstring suffix;
    // An empty setting or a positive number turns group numbering on; zero or less leaves the
    // suffix empty. The counter is advanced provisionally here.
    if (group.empty() || qlm::TextToInt(group) > 0)
        suffix = qlm::FormatText(L" \nGroup=%d", ++m_nGroup);
    bool used = false;
    const int subtype = element.GetSubtype();
    if (subtype == 2 || subtype == 3 || subtype == 6) {
        used = AddCover(element, suffix) || used;
        // Each call stands before the "or", so the bars are added even when the cover has already
        // set the flag.
        used = AddFlexibleBars(element, suffix) || used;
    }
    if (suffix.empty())
        return;
    // The unit gets the suffix only if a part carries it too. Otherwise the number is handed back:
    // a unit that drew 3 without parts leaves 3 for the next one.
    if (used)
        ExchangeLine(element, element.m_strRef + suffix);
    else
        --m_nGroup;
}

bool CSplitEngineJR::AddCover(CDev& element, const std::wstring& suffix)
{
    const std::wstring capot = PropText(element, L"CAPOT");
    const int code = ProcessNumbers(capot).front();
    if (code < 21 || code > 26)
        return false;
    std::wstring comment = Comment(capot);
    std::wstring params = GetConnectionParams(element, L'C');
    int kind = code;
    // An odd size is reported and coloured, but the cover is still added with its text.
    if (!params.empty() && params.back() == L'!') {
        AddRemark(&element, 6, RemarkText(31047) + L"\n" + params, 0, 0);
        const std::uint32_t unknown = split::UnknownColour();
        split::SetBoxStyle(element, CDev::kBodySlot, unknown);
        split::SetBoxStyle(element, CDev::kBodySlot + 1, unknown);
    }
    if (params == L"SP") {
        // An oversized cover moves to the kind ten higher, so 23 becomes 33, and the fixed remark
        // text replaces both the dimensions and the comment.
        kind = code + 10;
        params = RemarkText(30034);
        comment.clear();
    }
    if (!comment.empty())
        params += L",\n" + comment;
    const std::wstring part = AddParts(kind, 1, params + suffix);
    if (part.empty())
        return false;
    // The property records the part without its group suffix, so that many characters are cut off
    // the end again.
    element.SetProp(L"POS1", L"03" + part.substr(0, part.size() - suffix.size()));
    return !suffix.empty();
}

bool CSplitEngineJR::AddFlexibleBars(CDev& element, const std::wstring& suffix)
{
    const std::wstring clinq = PropText(element, L"CLINQ");
    std::vector<int> numbers = ProcessNumbers(clinq.substr(0, clinq.find(L':')));
    const int code = numbers.front();
    if (code < 8 || code > 10)
        return false;
    // The list is filled up to three entries because the second and third are read below without a
    // check; missing ones count as 0.
    numbers.resize(std::max<std::size_t>(numbers.size(), 3), 0);
    if (code == 8)
        numbers[1] = 310;
    int length = 0;
    int width = 0;
    int thickness = 0;
    JR().GetBarLayout(length, width, thickness, &element, true);
    int barClass = 0;
    switch (width) {
    case 40:
    case 50:
    case 60: barClass = 1; break;
    case 80:
    case 160:
    case 350: barClass = 2; break;
    case 100:
    case 200:
    case 430: barClass = 3; break;
    case 120:
    case 240:
    case 510: barClass = 4; break;
    // A width outside the list has no bar class, so nothing is added and the unit gets no suffix
    // from here.
    default: return false;
    }
    const int rating = JR().Rating() * 100;
    const double amperes = rating + (rating == 1200 || rating == 1300 ? 50 : 0);
    // Example: 2000 in class 3 gives 2000 / 500 / 1.4 = 2.86, so 3 bars. The tiny subtraction
    // keeps a quotient that should be whole from being rounded up because of floating-point error,
    // and at least one bar results.
    const int bars = std::max(1, static_cast<int>(std::ceil(amperes / (100.0 * barClass + 200) / 1.4 - 1e-9)));
    const int n = std::clamp(JR().Conductors(), 3, 5);
    const int form = static_cast<int>((element.m_nCode >> 20) & 0xF);
    const int subtype = element.GetSubtype();
    const std::wstring* entrax = element.GetProp(L"ENTRAX");
    const bool wideSplit = (width == 160 || width == 200) &&
                           !((subtype == 2 || subtype == 6) && form == 1 && (!entrax || entrax->empty()));
    std::wstring comment = width >= 350 ? std::wstring() : Comment(clinq);

    // The groups of bars of one conductor: two for split wide bars.
    std::vector<int> groups = wideSplit ? std::vector<int>{(bars + 1) / 2, bars / 2} : std::vector<int>{bars};
    const int kind = 201 + 10 * barClass + numbers[2];
    const std::wstring head = qlm::FormatText(L"l=%d,", numbers[1]);
    std::wstring firstPart;
    for (const int inGroup : groups) {
        // A single bar that is split gives groups of 1 and 0, and the empty group is passed over.
        if (inGroup <= 0)
            continue;
        std::wstring text = head + (comment.empty() ? std::wstring(L"e=0,f=0") : comment);
        int second = 0;
        std::wstring secondText;
        if (!comment.empty()) {
            bool hasC = false;
            bool hasD = false;
            const int c = Param(comment, L"c=", &hasC);
            const int d = Param(comment, L"d=", &hasD);
            const int f = Param(comment, L"f=");
            const int first = hasC ? c : 100 * barClass;
            const int pitch = hasD ? d : length;
            const int span = 20 * barClass + 40;
            int positions = 0;
            // Positions are counted from the first one in steps of the pitch while they lie inside
            // the span, up to f of them. The pitch test prevents an endless loop, since a zero
            // pitch would not advance.
            for (long long p = first; pitch > 0 && p < span && positions < f && positions < 1000; p += pitch)
                ++positions;
            if (positions < 1) {
                text = head + L"e=0,f=0";
            } else if (inGroup >= 2) {
                // This is the first position seen from the other edge. In class 3 the span is 100;
                // with c=20, d=40 and f=2 the positions are 20 and 60, so the mirrored start is
                // 100 - 40 - 20 = 40.
                const long long mirrored = span - static_cast<long long>(pitch) * (positions - 1) - first;
                if (mirrored != first) {
                    // If the pattern is not symmetrical, half the bars, rounded down, get the
                    // mirrored text: 3 bars become 2 normal and 1 mirrored. A symmetrical pattern
                    // needs no second part.
                    second = inGroup / 2;
                    secondText = text;
                    const std::size_t at = secondText.find(L"c=");
                    const std::wstring value = qlm::FormatText(L"c=%lld", mirrored);
                    if (at != std::wstring::npos) {
                        // Only the value up to the next comma is replaced, so the other letters
                        // keep their numbers.
                        const std::size_t end = secondText.find(L',', at);
                        secondText.replace(at, end == std::wstring::npos ? std::wstring::npos : end - at, value);
                    } else {
                        secondText += L"," + value;
                    }
                }
            }
        }
        const std::wstring part = AddParts(kind, (inGroup - second) * n, text + suffix);
        if (second > 0)
            AddParts(kind, second * n, secondText + suffix);
        // The first group that really added a part supplies the text recorded in POS2.
        if (firstPart.empty())
            firstPart = part;
    }
    if (firstPart.empty())
        return false;
    element.SetProp(L"POS2", L"02" + firstPart.substr(0, firstPart.size() - suffix.size()));

    if (numbers[2] != 0) {
        const bool doubled = width == 160 || width == 200 || width >= 350;
        const int b = doubled ? (bars + 1) / 2 : bars;
        const int s = 5 * (b + 4) + thickness;
        // The size is rounded up to tens, with 4 as the lowest step. With 3 bars and a thickness
        // of 10, s is 45 and j is 5, so part 42 is added. Step 10 is taken as 9 and everything
        // above as 10, so j stays between 4 and 10.
        int j = s <= 40 ? 4 : (s + 9) / 10;
        if (j == 10)
            j = 9;
        else if (j > 10)
            j = 10;
        AddParts(37 + j, doubled ? 2 * n : n, std::wstring());
    }
    return !suffix.empty();
}

void CSplitEngineJR::AddJointAccessories()
{
    int plain = 0;
    int alternate = 0;
    int wall = 0;
    for (const auto& element : m_pRun->GetElements()) {
        switch (CRunJR::GetJointKind(element.get())) {
        case 1: ++plain; break;
        case 2: ++alternate; break;
        case 6:
            // Kind 6 counts in both totals, so wall is a subset of alternate and the difference
            // below cannot be negative.
            ++alternate;
            ++wall;
            break;
        default: break;
        }
    }
    if (plain > 0) {
        AddParts(10, plain, std::wstring());
        AddParts(11, CoverCount(plain), std::wstring());
    }
    if (alternate > 0) {
        AddParts(12, alternate, std::wstring());
        AddParts(13, wall, std::wstring());
        if (alternate - wall > 0)
            AddParts(14, CoverCount(alternate - wall), std::wstring());
    }
    const CHousingRow normal = RunHousing(false);
    const CHousingRow wide = RunHousing(true);
    // The alternate housing is reduced by 40 each way before the table lookup, the same reduction
    // ProcessElement makes for specials.
    const int wideHeight = wide.m_nHeight - 40;
    const int wideWidth = wide.m_nWidth - 40;
    // Both housings are summed in tenths and rounded up once. Three plain joints at 7 and two
    // alternate ones at 9 make 39 tenths, so 4 pieces; rounding each separately would give 5.
    const long long tenths = 1LL * plain * FactorTenths(normal.m_nHeight, normal.m_nWidth) +
                             1LL * alternate * FactorTenths(wideHeight, wideWidth);
    const int pieces = static_cast<int>((tenths + 9) / 10);
    AddParts(15, pieces, std::wstring());
    AddParts(16, pieces, std::wstring());
    // Boxes are rounded up for each housing on its own, so plain and alternate joints do not share
    // one.
    const int boxes = (plain > 0 ? BoxCount(plain, normal.m_nHeight) : 0) +
                      (alternate > 0 ? BoxCount(alternate, wideHeight) : 0);
    AddParts(17, boxes, std::wstring());
}
