// The JT element pass: plug-in joints counted, elbows ordered with their feed
// unit or in their standard form, fire barriers and kits, the accessory steps
// of start elements and packages, the options that rewrite a reference, the
// four-digit rating of every reference with its support positions, and at
// the end of the pass the end closures and thermal accessories.

#include "ranges/CSplitEngineJT.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"

#include <utility>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

constexpr int kRemarkKitClearance = 6;

// The fire-barrier length codes at positions 8 and 9 of a "T" part, a later
// row overriding an earlier one.
struct BarrierRow {
    int low;  // inclusive
    int high; // inclusive
    wchar_t p8;
    wchar_t p9;
};

// The row for 3001 to 4500 overlaps the two after it, so the order matters: 3600 is first coded 3E
// and then 3F, and 4000 ends as 40. Below 500 and above 4500 no row matches.
constexpr BarrierRow kBarrierRows[] = {{500, 1500, L'1', L'A'},  {1501, 1999, L'2', L'B'}, {2000, 2000, L'2', L'0'},
                                       {2001, 2500, L'2', L'C'}, {2501, 3000, L'3', L'D'}, {3001, 4500, L'3', L'E'},
                                       {3501, 3999, L'3', L'F'}, {4000, 4000, L'4', L'0'}};

// The length a kit needs ahead of it, by the three digits of its reference; codes not listed need
// 200.
int Clearance(int code)
{
    switch (code) {
    case 201:
    case 301:
    case 351: return 1200;
    case 203: return 1800;
    case 302: return 1700;
    case 353: return 2200;
    case 403: return 3020;
    case 404: return 3750;
    default: return 200;
    }
}

} // namespace

// Lets the step for the element's type run first, then applies options and rating to the element
// that step returns. That can be another one, such as the feed unit that took over an elbow's
// reference.
void CSplitEngineJT::ProcessElement(CDev& element, int /*index*/)
{
    CountPlugJoint(element);
    CDev* current = &element;
    switch (element.m_nType) {
    case CDev::typeElbow: current = ProcessElbow(element); break;
    case CDev::typeKit: current = ProcessKit(element); break;
    case CDev::typeStart: current = ProcessStart(element); break;
    default: break;
    }
    if (qlm::StartsWith(element.m_strRef, L"JTPackage"))
        ProcessPackage(element);
    if (current) {
        ApplyOptions(*current);
        // Branches lower the balance and packages raise it; a negative result at the end of the
        // pass is the number of closures to order.
        if (element.m_nType == CDev::typeBranch2)
            --m_nFeedCount;
        // Has to follow the options: they look for the part code at position 5, and the four-digit
        // rating moves it to position 7.
        ExpandRating(*current);
    }
}

// Counts placed joints of non-zero length that have an element ahead, except when that is a start
// element of length 0. OnPassEnd derives the thermal accessories from the count.
void CSplitEngineJT::CountPlugJoint(CDev& element)
{
    if (element.m_nType != CDev::typeJoint || !element.IsPlaced() || element.m_nLength == 0)
        return;
    const CDev* ahead = jt::Ahead(element);
    if (ahead && !(ahead->m_nType == CDev::typeStart && ahead->m_nLength == 0))
        ++m_nPlugJoints;
}

// An ER elbow hands its reference to its feed unit. An elbow with L at position 5 and D at 8 is
// tried against the leg range of its standard form. Returns the element that carries the reference
// afterwards.
CDev* CSplitEngineJT::ProcessElbow(CDev& elbow)
{
    // A copy, because the elbow's own reference is overwritten below while this text is still
    // needed.
    const std::wstring reference = elbow.m_strRef;
    if (IsAt(reference, 5, L"ER")) {
        CDev* feed = jt::Behind(elbow);
        // Kits may stand between elbow and feed unit and are skipped. The step count, limited to
        // the number of elements, ends the walk even if the links form a ring.
        for (std::size_t steps = m_jt.GetElements().size(); feed && feed->m_nType == CDev::typeKit &&
             steps > 0; --steps)
            feed = jt::Behind(*feed);
        if (jt::IsElbowFeed(feed)) {
            // Reference and bill flag move together, so the line in the bill now belongs to the
            // feed unit. The elbow falls back to its plain label and is no longer counted.
            feed->m_strRef = reference;
            feed->m_bInBom = elbow.m_bInBom;
            elbow.m_strRef = m_jt.GetDeviceLabel(CDev::typeElbow, elbow.GetSubtype());
            elbow.m_bInBom = 0;
            if (feed->GetSubtype() == 3 && feed->m_bInBom != 0) {
                std::wstring covered = feed->m_strRef;
                // Subtype 3 is marked by writing "SP" over the first double blank; a reference
                // without one stays as it is.
                if (const std::size_t blanks = covered.find(L"  "); blanks != std::wstring::npos) {
                    covered.replace(blanks, 2, L"SP");
                    MoveLine(*feed, covered);
                }
            }
            return feed;
        }
        return &elbow;
    }
    if (At(reference, 5) != L'L' || At(reference, 8) != L'D')
        return &elbow;
    std::wstring copy = reference;
    // The row of the B form supplies the leg range against which a and b are checked.
    copy[8] = L'B';
    const int b = qlm::ref::Param(copy, L"b=");
    const int a = qlm::ref::Param(copy, L"a=");
    const CSplitRow& row = jt::SplitRow(m_jt, jt::Key(copy));
    int low = -1;
    int high = -1;
    CRun::ParseRange(row.m_strLeg[0], low, high);
    bool keep = true;
    // With a range of 300 to 600, legs of 300 and 500 keep form B, while 300 and 700 exceed it and
    // the elbow keeps its D reference. If neither leg equals the lower limit, the form becomes A
    // or E instead.
    if (low == a || low == b)
        keep = high >= a && high >= b;
    else
        copy[8] = a < 1 ? L'A' : L'E';
    // With both legs at the lower limit the part is form A without dimensions, so the text from
    // "a=" onwards is dropped along with the blanks before it.
    if (low == a && low == b) {
        copy[8] = L'A';
        if (const std::size_t at = copy.find(L"a="); at != std::wstring::npos)
            copy.erase(at);
        copy = qlm::TrimRight(copy);
    }
    if (keep)
        MoveLine(elbow, copy);
    return &elbow;
}

// Settles the fire barrier, checks the clearance of kits with a KITCF property, and then replaces
// the piece by part 80. Returns the joint ahead if that took over the old reference, otherwise the
// piece.
CDev* CSplitEngineJT::ProcessKit(CDev& piece)
{
    FireBarrier(piece);
    piece.m_nCode &= ~0xFFu;
    if (jt::PropText(piece, L"KITCF").empty())
        return &piece;
    // Must run before the reference is replaced below, since it reads the kit code from it.
    KitClearance(piece);
    CDev* current = &piece;
    if (piece.m_bInBom != 0) {
        CDev* joint = jt::Ahead(piece);
        // A joint that still has its plain label can take over the kit's line, which then stays in
        // the bill under the joint. Otherwise the line is removed, because the piece is about to
        // get a new one.
        if (joint && joint->m_nType == CDev::typeJoint &&
            joint->m_strRef == m_jt.GetDeviceLabel(CDev::typeJoint, joint->GetSubtype())) {
            joint->m_strRef = piece.m_strRef;
            joint->m_bInBom = 1;
            current = joint;
        } else {
            m_jt.GetBill().RemoveReference(piece.m_strRef, 1);
        }
        piece.m_bInBom = 0;
    }
    const std::wstring kit = m_jt.GetPartReference(80);
    piece.m_strRef = kit;
    m_jt.AddGridLine(kit, 1);
    piece.m_bInBom = 1;
    if (m_bDoubleBar)
        SplitDoubleBar(piece, m_nGroup);
    return current;
}

// Turns the "CF" placeholder at position 8 into a length code when the piece lies between two
// joints. A piece whose code cannot be settled gets the plain kit label and leaves the bill.
void CSplitEngineJT::FireBarrier(CDev& piece)
{
    const std::wstring reference = piece.m_strRef;
    if (reference.size() <= 9 || !IsAt(reference, 8, L"CF"))
        return;
    std::wstring copy = jt::Key(reference);
    CDev* behind = jt::Behind(piece);
    CDev* ahead = jt::Ahead(piece);
    if (behind && ahead && behind->m_nType == CDev::typeJoint && ahead->m_nType == CDev::typeJoint) {
        // Added in 64 bits so that two large lengths cannot overflow.
        const long long length = static_cast<long long>(piece.m_nLength) + ahead->m_nLength;
        if (At(copy, 6) == L'T') {
            for (const BarrierRow& row : kBarrierRows) {
                if (length >= row.low && length <= row.high) {
                    Put(copy, 8, row.p8);
                    Put(copy, 9, row.p9);
                }
            }
        } else if (length >= 2500 && length <= 3000) {
            Overlay(copy, 8, L"302");
        } else if (length > 3000 && length <= 3500) {
            Overlay(copy, 8, L"353");
        }
        // Codes 20 and 40 stand for exact lengths and need no dimension. Others get one: 1800
        // gives 2B and "l=1800". Code 302 also has a 0 at position 9, which is why a leading 3 is
        // excluded from the exception.
        if (!(At(copy, 8) == L'C' || (At(copy, 9) == L'0' && At(copy, 8) != L'3')))
            copy += qlm::FormatText(L"l=%ld", static_cast<long>(length));
    }
    // The old line is taken out under the old reference, before that is overwritten; the new one
    // is added further down.
    if (piece.m_bInBom != 0)
        m_jt.GetBill().RemoveReference(piece.m_strRef, 1);
    piece.m_bInBom = 0;
    // The C is still there when the piece is not between two joints or no length range matched.
    if (At(copy, 8) == L'C') {
        piece.m_strRef = m_jt.GetDeviceLabel(CDev::typeKit, 1);
        return;
    }
    piece.m_strRef = copy;
    m_jt.AddGridLine(copy, 1);
    piece.m_bInBom = 1;
    if (At(copy, 6) != L'D')
        return;
    auto toVariant3 = [](CDev& d) { d.m_nCode = (d.m_nCode & ~CDev::kVariantBits) | 0x300u; };
    toVariant3(piece);
    // The neighbour is the element ahead when a joint lies behind, otherwise the one behind. It
    // must get the same variant as the piece.
    CDev* neighbour = behind && behind->m_nType == CDev::typeJoint ? ahead : behind;
    if (neighbour)
        toVariant3(*neighbour);
}

// Warns when the element ahead is shorter than the kit needs, with a remark and a changed colour
// on two body boxes. It leaves the reference alone.
void CSplitEngineJT::KitClearance(CDev& piece)
{
    const std::wstring& reference = piece.m_strRef;
    if (reference.size() <= 10 || !IsAt(reference, 5, L"ED"))
        return;
    int kit = 0;
    int margin = 0;
    int offsetL7 = 0;
    int offset = 0;
    piece.ClampKitOffset(kit, margin, offsetL7, offset);
    int code = qlm::TextToInt(qlm::ref::Mid(reference, 8, 3));
    // With this option the shorter variants ending in 1 count, so 302 needs 1200 instead of 1700.
    // ApplyOptions makes the same change in references.
    if (m_jt.OptionED31(piece, -1) != 0) {
        if (code == 203)
            code = 201;
        else if (code == 302)
            code = 301;
        else if (code == 353)
            code = 351;
    }
    const CDev* ahead = jt::Ahead(piece);
    // Code 302 with a kit of 100, no offset and 1500 ahead is short by 1700 + 50 - 1500 = 250.
    // Nothing ahead counts as length 0.
    const long long shortBy =
        static_cast<long long>(Clearance(code)) + kit / 2 + offset - (ahead ? ahead->m_nLength : 0);
    if (shortBy <= 0)
        return;
    std::wstring text = RemarkText(31546);
    qlm::ReplaceAll(text, L"%1", RemarkLength(&piece, split::Clamp32(shortBy)));
    qlm::ReplaceAll(text, L"%2", L"CF");
    qlm::ReplaceAll(text, L"%3", m_jt.GetDeviceLabel(CDev::typeKit, 1));
    AddRemark(&piece, kRemarkKitClearance, text, 0, 0);
    const std::uint32_t unknown = split::UnknownColour();
    split::SetBoxStyle(piece, CDev::kBodySlot, unknown);
    split::SetBoxStyle(piece, CDev::kBodySlot + 1, unknown);
}

// --- Options and the four-digit rating ---

void CSplitEngineJT::ApplyOptions(CDev& current)
{
    using namespace std::string_view_literals;
    // The options only read the element: its reference stays as it was
    // until the line moves at the end. The options read `*r`, the
    // element's own reference until the first one rewrites a copy.
    std::wstring copy;
    const std::wstring* r = &current.m_strRef;
    // The first call makes the copy and points r at it, so later options see what earlier ones
    // have changed.
    auto edit = [&]() -> std::wstring& {
        if (r != &copy) {
            copy = current.m_strRef;
            r = &copy;
        }
        return copy;
    };
    if (qlm::StartsWith(*r, L"JTA25E"sv)) {
        // The five characters from 6, trimmed, against a pattern whose "*"
        // stands for any character; the option is read only for the two
        // parts it rewrites.
        const std::wstring_view five = qlm::TrimmedView(qlm::ref::Mid(*r, 6, 5));
        auto is = [&](std::wstring_view pattern) {
            // The size comparison comes first and also keeps five[0] from being read on an empty
            // text.
            return five.size() == pattern.size() && five[0] == pattern[0] && five.substr(2) == pattern.substr(2);
        };
        // Gives the position of the last digit of the matched pattern: H*40 becomes H*44 and D*403
        // becomes D*404.
        const std::size_t at = is(L"H*40"sv) ? 9 : is(L"D*403"sv) ? 10 : 0;
        if (at != 0 && m_jt.OptionEH44(current, -1) != 0)
            Put(edit(), at, L'4');
    }
    if (r->size() > 10 && IsAt(*r, 5, L"ED"sv) && m_jt.OptionED31(current, -1) != 0) {
        const std::wstring_view digits = qlm::ref::Mid(*r, 8, 3);
        if (digits == L"203"sv || digits == L"302"sv || digits == L"353"sv) {
            // Read before the first Put, because digits may be a view into the very copy that Put
            // changes.
            const bool neutral8 = digits == L"203"sv && m_jt.RunNumber(L"Neutral"sv) == 8;
            Put(edit(), 10, L'1');
            if (neutral8)
                Put(edit(), 7, L'8');
        }
    }
    // Replaces the first letter of the code: ET becomes FT, LC becomes FC and LP becomes FP.
    if (r->size() > 10 && jt::IsCode(*r, 5, {L"ET"sv, L"LC"sv, L"LP"sv}) && m_jt.OptionETFT(current, -1) != 0) {
        bool apply = true;
        if (current.m_nType == CDev::typeElbow) {
            apply = At(*r, 8) != L'C';
            const int up = OppositePort(current.m_nEntryPort);
            // An elbow changes only if its neighbours have the option too; one without it is
            // enough to prevent the change. The port opposite the entry port is not asked.
            for (int port = 0; port < CDev::kPorts && apply; ++port)
                if (CDev* other = jt::At(&current, port); other && port != up && m_jt.OptionETFT(*other, -1) == 0)
                    apply = false;
        }
        if (apply)
            Put(edit(), 5, L'F');
    }
    if (current.m_nType == CDev::typeStart && qlm::StartsWith(*r, L"JTA25ES"sv))
        Overlay(edit(), 2, L"C32"sv);
    // An edit can write the character that was already there, so the texts are compared before the
    // line is moved.
    if (r == &copy && copy != current.m_strRef)
        MoveLine(current, std::move(copy));
}

// Writes the rating in four digits, adds the colour suffix and then places the supports. A
// reference whose rating cannot be expanded gets none of these steps.
void CSplitEngineJT::ExpandRating(CDev& current)
{
    std::wstring copy = current.m_strRef;
    if (!m_jt.ExpandRatingCode(copy))
        return;
    std::size_t used = copy.size();
    while (used > 0 && qlm::IsBlank(copy[used - 1]))
        --used;
    // The suffix G belongs to colour 7035 and to the listed parts. The last non-blank character is
    // tested so that it is not added twice.
    if (used > 0 && copy[used - 1] != L'G' && m_jt.RunNumber(L"RAL") == 7035) {
        const bool listed = jt::IsCode(copy, 7, {L"CP", L"DB", L"ET", L"LC", L"LP", L"TC", L"ZC", L"ZP", L"RL",
                                                  L"TN", L"TP", L"GK", L"QL", L"ES", L"EH"}) ||
                            (IsAt(copy, 7, L"ER") && At(copy, 10) == L'1') ||
                            (IsAt(copy, 7, L"ED") && (At(copy, 11) == L'0' || At(copy, 11) == L'5') &&
                             At(copy, 12) >= L'1');
        if (listed) {
            // G takes the place of the first blank, directly after the part code and before any
            // dimensions; without a blank it goes to the end.
            const std::size_t blank = copy.find(L' ');
            if (blank != std::wstring::npos)
                copy[blank] = L'G';
            else
                copy += L'G';
        }
    }
    if (current.m_bInBom != 0)
        MoveLine(current, std::move(copy));
    else
        current.m_strRef = std::move(copy);
    // Supports and the split for double bars come last, when the reference is final.
    SetSupportPositions(current);
    if (m_bDoubleBar)
        SplitDoubleBar(current, m_nGroup);
}

// --- End of the pass ---

void CSplitEngineJT::OnPassEnd()
{
    // A joint left pending must not carry over into the next pass.
    m_pPendingJoint = nullptr;
    // A balance of -2 orders two closures; zero or more orders none.
    if (m_nFeedCount < 0) {
        AddAccessories(10, -m_nFeedCount, L"");
        if (m_bDoubleBar) {
            const std::wstring closure = m_jt.GetPartReference(10);
            // Collected first and split afterwards, so that the element list is not being walked
            // while SplitDoubleBar works.
            std::vector<CDev*> closures;
            for (const auto& element : m_jt.GetElements())
                if (element->m_nType == CDev::typeQuantity && element->IsPlaced() && element->m_strRef == closure)
                    closures.push_back(element.get());
            for (CDev* element : closures)
                SplitDoubleBar(*element, m_nGroup);
        }
    }
    const std::wstring* text = m_jt.GetProp(L"THERMAL");
    const std::vector<int> values = jt::Numbers(text ? *text : std::wstring(), 4);
    // The first number is the mode: 0 or less switches the accessories off, 1 computes the
    // quantities, and a larger one takes them from the three numbers that follow.
    if (values[0] <= 0)
        return;
    int first = values[1];
    int second = values[2];
    int third = values[3];
    if (values[0] == 1) {
        // Both divisions round up. With 50 joints on double bars, first is 100, second (200 + 39)
        // / 40 = 5 and third (5 + 7) / 8 = 1.
        first = m_nPlugJoints * (m_bDoubleBar ? 2 : 1);
        second = (2 * first + 39) / 40;
        third = (second + 7) / 8;
    }
    AddAccessories(130, first, L"");
    AddAccessories(131, second, L"");
    AddAccessories(132, third, L"");
}
