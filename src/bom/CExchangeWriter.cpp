// The exchange file's header and the walk of the run's path that writes
// its "pos:" and "dev:" records.

#include "bom/CExchangeWriter.h"

#include "bom/ExchangeFormat.h"
#include "document/CBox.h"
#include "document/Ports.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeExportTraits.h"
#include "runs/TapOffPlacement.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <unordered_set>

using exchange_format::Padded;

namespace {

// Walks a run from its origin and writes it as alternating pos: and dev: records behind a header.
// Path tokens build up in a string while m_coder merges elements into devices; when a device is
// ready, its dev: line is written and the path follows as the next pos: line. Branches wait in a
// queue and are tied to their starting point by a shared number, gt where they leave and st where
// they resume. Counts are written as zeros and filled in at the end. Tap-off and equipment
// sections come after the walk because they use labels given during it.
std::wstring RunProp(const CRun& run, const wchar_t* name)
{
    const std::wstring* value = run.GetProp(name);
    return value ? *value : std::wstring();
}

// Line breaks inside a value would break its record.
std::wstring OneLine(std::wstring text)
{
    // Each break character becomes one space, so the length is unchanged and a CR LF pair leaves
    // two spaces.
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    return text;
}

std::wstring SafeFileName(std::wstring name)
{
    for (wchar_t& c : name)
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            c = L'_';
    return name;
}

constexpr const wchar_t* kVectors[6] = {L"0,-1,0", L"-1,0,0", L"0,0,1", L"0,0,-1", L"0,1,0", L"1,0,0"};
// An index outside 0 to 5, such as the -1 from FaceOf, gives the last vector, 1,0,0.
const wchar_t* Vector(int index) { return kVectors[index >= 0 && index <= 5 ? index : 5]; }

// The face of the element's body serving the connection; -1 when none.
int FaceOf(const CDev& element, int connection)
{
    const CBox* body = element.GetBox(CDev::kBodySlot);
    return body && connection >= 0 && connection <= 3 ? body->ConnectionSide(connection, 0) : -1;
}

// Attribute 208's "=": at a position above 0 and not that of a "\nGroup="
// line (on JR runs an "=" after "n" gives way to the next one).
bool HasParameterSign(const std::wstring& ref, bool jr)
{
    // The search starts at 1, so there is a character before any sign found. In the JR text "An=2
    // L=5" the sign at 2 follows n and the one at 6 is used instead.
    std::size_t at = ref.find(L'=', 1);
    if (at != std::wstring::npos && jr && ref[at - 1] == L'n')
        at = ref.find(L'=', at + 1);
    if (at == std::wstring::npos || at == 0)
        return false;
    // The text "\nGroup" is six characters long: in "AB\nGroup=3" the sign is at 8 and the
    // comparison starts at 2, so the result is false.
    return !(at >= 6 && ref.compare(at - 6, 6, L"\nGroup") == 0);
}

bool IsTeeOrJoint(const CDev& element)
{
    return element.m_nType == CDev::typeBranch2 || element.m_nType == CDev::typeJoint ||
        element.m_nType == CDev::typeJoint2;
}

bool HasMark(const CDev& element) { return (element.m_nCode & 0x1000u) != 0; }

// The element after the port, passing tees and joints along their own
// direction; null when the line ends.
const CDev* NextPastTeesAndJoints(const CDev& element, int port)
{
    const CDev* ahead = element.m_pNeighbour[static_cast<std::size_t>(port)];
    // The step limit ends the search if the joints and tees form a closed ring.
    for (int steps = 0; ahead && IsTeeOrJoint(*ahead) && steps < 1 << 20; ++steps) {
        // Despite its name, m_nEntryPort is followed here as the way onward, just as WriteBody
        // treats it as the main direction.
        const int direction = ahead->m_nEntryPort;
        if (direction < 0 || direction >= CDev::kPorts)
            return nullptr;
        ahead = ahead->m_pNeighbour[static_cast<std::size_t>(direction)];
    }
    return ahead;
}

// A JHF tee made of a plain tee and a bent piece ("PB" at characters 5-6).
bool IsBentTee(const CDev& element)
{
    const std::wstring& ref = element.m_strRef;
    return element.m_nType == CDev::typeBranch2 && ref.size() > 6 && ref[5] == L'P' && ref[6] == L'B';
}

// A kit piece names its kit ("CF", "41F", "42F" or "43F" after the first
// character).
bool NamesKit(const std::wstring& ref)
{
    for (const wchar_t* name : {L"CF", L"41F", L"42F", L"43F"})
        if (ref.find(name, 1) != std::wstring::npos)
            return true;
    return false;
}

// A JS double elbow turned over: its reference gives ("a=", else "A=")
// a first leg other than the device's.
bool IsTurnedDoubleElbow(const CExchangeDevice& device)
{
    const bool doubleElbow = (device.m_nFamily == 21 && (device.m_nSub == 3 || device.m_nSub == 4)) ||
                             (device.m_nFamily == 23 && (device.m_nSub == 1 || device.m_nSub == 2));
    if (!doubleElbow || !device.m_pElement)
        return false;
    const std::wstring& ref = device.m_pElement->m_strRef;
    // The lower-case form is preferred; A= is looked up if a= is absent.
    std::size_t at = ref.find(L"a=", 1);
    if (at == std::wstring::npos)
        at = ref.find(L"A=", 1);
    if (at == std::wstring::npos)
        return false;
    long long leg = 0;
    std::size_t digit = at + 2;
    // The bound on leg stops very long digit strings before they could overflow.
    for (; digit < ref.size() && ref[digit] >= L'0' && ref[digit] <= L'9' && leg < 1'000'000'000; ++digit)
        leg = leg * 10 + (ref[digit] - L'0');
    // With a=300 and a first leg of 250 the elbow counts as turned; a missing or zero number does
    // not.
    return digit > at + 2 && leg > 0 && leg != device.m_nP;
}

std::wstring WriterAttrInt(int id, long long value) { return L"/" + Padded(id, 5) + L"@@" + Padded(value, 6); }
std::wstring AttrReal(int id, double value)
{
    return L"/" + Padded(id, 5) + L"@." + exchange_format::Real(value, 16, 1, false);
}

} // namespace

CExchangeWriter::CExchangeWriter(CRun& run, bool bim)
    : m_run(run), m_bBim(bim), m_coder(run), m_nRange(CExchangeDeviceCoder::ExchangeRangeOf(run.GetCatalog()))
{
}

std::wstring CExchangeWriter::ProductCode(const std::wstring& catalog)
{
    return qlm::ToUpper(catalog) + std::wstring(ExportTraitsOf(catalog).productSuffix);
}

std::wstring CExchangeWriter::RatingCode(const std::wstring& catalog, const std::wstring& calibre)
{
    const RatingForm form = ExportTraitsOf(catalog).exchangeRating;
    if (form == RatingForm::kSizeTable) {
        // A calibre found in the table gives its code, 26 giving 2200, and one that is not listed
        // is returned unchanged.
        static constexpr std::pair<int, const wchar_t*> kCodes[] = {{14, L"1000"}, {16, L"1200"}, {18, L"1450"},
                                                                    {26, L"2200"}, {28, L"2500"}, {36, L"3000"},
                                                                    {38, L"3400"}, {46, L"4000"}, {48, L"4500"}};
        const int value = qlm::ParseIntOrZero(calibre);
        for (const auto& [rating, code] : kCodes)
            if (rating == value)
                return code;
        return calibre;
    }
    if (form == RatingForm::kHalfStepHundreds)
        return calibre + (IsHalfStepCalibre(catalog, calibre) ? L"50" : L"00");
    // The ending is 5 for 13 and 31 and 0 for the rest, so 16 gives 160 and 31 gives 315. Calibre
    // 99 is turned into 100 first and gives 1000.
    std::wstring code = calibre == L"99" ? L"100" : calibre;
    code += calibre == L"13" || calibre == L"31" ? L"5" : L"0";
    if (form == RatingForm::kCalibreHundreds)
        code += L"0";
    // These match the short form only: 04 becomes 040 and then 40, and 06 becomes 060 and then 63.
    // With the extra zero of the hundreds form neither matches.
    if (code == L"040")
        code = L"40";
    else if (code == L"060")
        code = L"63";
    return code;
}

std::wstring CExchangeWriter::PoleCode(const std::wstring& catalog, const std::wstring& neutral)
{
    std::wstring code = qlm::Trim(neutral);
    // The tests run in sequence on the same string. 5 has to come before 0.5, or the 5 produced
    // for 0.5 would be replaced by the range's own code. Values that match nothing are returned
    // trimmed.
    if (code == L"5")
        code = ExportTraitsOf(catalog).poleCodeOfNeutral5;
    if (code == L"0")
        code = L"3";
    if (code == L"0.5")
        code = L"5";
    if (code == L"1")
        code = L"4";
    return code;
}

std::wstring CExchangeWriter::OptionCode(const CRun& run)
{
    const CRangeExportTraits traits = ExportTraitsOf(run.GetCatalog());
    const std::wstring value = qlm::Trim(RunProp(run, traits.optionProperty));
    std::wstring code = value == L"A1" || value == L"42" ? L"2"
                        : value == L"2"                 ? L"3"
                        : value == L"3"                 ? L"4"
                        : qlm::ParseIntOrZero(value) == 7035 ? L"5"
                                                            : L"1";
    // Ranges with a stock option mark it by a suffix, so a value of 2 with STOCK at 1 gives 3.0.
    if (traits.stockOption && qlm::ParseIntOrZero(qlm::Trim(RunProp(run, L"STOCK"))) == 1)
        code += L".0";
    return code;
}

// Splits a length into S tokens of four digits: 25000 becomes S9999S9999S5002, and exactly 9999
// leaves no remainder token. Zero and negative lengths add nothing.
void CExchangeWriter::AddStraight(std::wstring& path, long long length)
{
    if (length <= 0)
        return;
    while (length > 9998) {
        path += L"S9999";
        length -= 9999;
    }
    if (length > 0)
        path += L"S" + Padded(length, 4);
}

int CExchangeWriter::CountExchangeDevices(const CRun& run)
{
    // The count starts at one, gains one for each placed tee and loses one for each placed start
    // of subtype 0, 1 or 4. A start of subtype 0 with two tees gives 1 - 1 + 2 = 2.
    int count = 1;
    for (const auto& element : run.GetElements()) {
        if (!element->IsPlaced())
            continue;
        if (element->m_nType == CDev::typeStart) {
            const int subtype = element->GetSubtype();
            if (subtype == 0 || subtype == 1 || subtype == 4)
                --count;
        } else if (element->m_nType == CDev::typeBranch2) {
            ++count;
        }
    }
    return count > 0 ? count : 0;
}

std::wstring CExchangeWriter::Label(const wchar_t* prefix, int label) const
{
    return prefix + Padded(label, 3);
}

void CExchangeWriter::WriteHeader()
{
    const std::wstring& catalog = m_run.GetCatalog();
    m_out += L"fver:1\n";
    // Characters unfit for a file name become underscores before line breaks are removed, so a/b:c
    // is written as a_b_c.
    m_out += L"name:" + OneLine(SafeFileName(RunProp(m_run, L"Name"))) + L"\n";
    m_out += L"comment:" + OneLine(RunProp(m_run, L"Comment")) + L"\n";
    m_out += L"prod:" + ProductCode(catalog) + L"\n";
    m_out += L"rating:" + RatingCode(catalog, RunProp(m_run, L"Calibre")) + L"\n";
    m_out += L"pol:" + PoleCode(catalog, RunProp(m_run, L"Neutral")) + L"\n";
    m_out += L"opt:" + OptionCode(m_run) + L"\n\n\n";
    if (m_bBim) {
        if (const CDev* start = m_run.GetOrigin()) {
            const int direction = start->m_nEntryPort;
            m_out += L"dir:" + std::wstring(Vector(direction)) + L"\n";
            m_out += L"top:" + std::wstring(Vector(FaceOf(*start, 2))) + L"\n";
            const std::wstring side = qlm::Trim(RunProp(m_run, L"COTE_NEUTRE"));
            // An empty property gives connection -1, for which FaceOf returns -1 and the default
            // vector is written.
            const int connection = side.empty() ? -1 : qlm::ParseIntOrZero(side);
            m_out += L"ntr:" + std::wstring(Vector(FaceOf(*start, connection))) + L"\n\n";
        }
    }
}

std::wstring CExchangeWriter::WriteText()
{
    m_out.clear();
    m_nDevices = 0;
    m_nLabels = 0;
    m_strEquipment.clear();
    m_nEquipment = 0;
    m_nCarried = 0;
    WriteHeader();
    m_out += L"nbdev:";
    // The device count is known only after the body, so five zeros are reserved here and
    // overwritten later. Text inserted by AppendToLastPos lies behind this position and does not
    // move it.
    const std::size_t countAt = m_out.size();
    m_out += L"00000\n\n";
    const int count = WriteBody();
    // With no devices the zeros stay as they are.
    if (count > 0)
        m_out.replace(countAt, 5, Padded(count, 5));
    return m_out;
}

std::string CExchangeWriter::WriteBytes()
{
    const std::wstring text = WriteText();
    std::wstring crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        // Records are built with bare line feeds, and the carriage returns are added here in one
        // pass before the conversion to ANSI.
        if (c == L'\n')
            crlf += L'\r';
        crlf += c;
    }
    return qlm::WideToAnsiText(crlf);
}

void CExchangeWriter::WritePos(const std::wstring& path)
{
    m_out += L"pos:" + path;
    // The position before the line break is kept so that the next device can still add tokens to
    // this line.
    m_nLastPosEnd = m_out.size();
    m_out += L"\n";
}

void CExchangeWriter::AppendToLastPos(const std::wstring& tokens)
{
    if (m_nLastPosEnd == std::wstring::npos || m_nLastPosEnd > m_out.size())
        return;
    m_out.insert(m_nLastPosEnd, tokens);
    // Moving the mark past the inserted text makes a second call add its tokens after the first.
    m_nLastPosEnd += tokens.size();
}

int CExchangeWriter::WriteBody()
{
    bool hasUnits = false;
    for (const auto& element : m_run.GetElements())
        if (element->m_nType == CDev::typeTapOff) {
            // Numbers from an earlier export would let WriteTapOffPositions write units that this
            // walk has not reached.
            element->ClearExportNumber();
            hasUnits = true;
        }
    CDev* element = m_run.GetOrigin();
    if (element) {
        int sideFlag = 0;
        std::wstring first = L"?0000";
        const bool mark = (element->m_nCode & 0x1000u) != 0;
        if ((m_nRange == CExchangeDeviceCoder::rangeJHF && mark) || m_nRange == CExchangeDeviceCoder::rangeJT ||
            (m_nRange == CExchangeDeviceCoder::rangeOZ && element->m_nOrientation == 64)) {
            first += L"T0180n0180";
            // JT starts turned over too, but its side flag stays 0.
            if (m_nRange != CExchangeDeviceCoder::rangeJT)
                sideFlag = 2;
        }
        WritePos(first);
        // JT runs may owe extra feed records; one is spent at each visit to a start element until
        // none are left.
        int extraFeeds = m_nRange == CExchangeDeviceCoder::rangeJT ? CountExchangeDevices(m_run) : 0;
        std::deque<CBranch> queue;
        std::unordered_set<const CDev*> visited;
        CExchangeDevice open;
        std::wstring path;
        int entry = element->GetParentPort();
        bool isFirst = true;
        bool resumed = false;
        int next = -1;
        while (element) {
            // A resumed element had its ports examined on the first visit, and its next port comes
            // from the queue.
            if (!resumed) {
                next = -1;
                int label = 0;
                const int direction = element->m_nEntryPort;
                visited.insert(element);
                // The main direction is held back for the extra last step. With direction 2 the
                // ports are tried as 0, 1, 3 and so on, then 2, so a side branch is followed first
                // and the main line is queued.
                for (int step = 0; step <= CDev::kPorts; ++step) {
                    const int port = step < CDev::kPorts ? step : direction;
                    if ((step < CDev::kPorts && port == direction) || port == entry || port < 0 || port >= CDev::kPorts)
                        continue;
                    CDev* neighbour = element->m_pNeighbour[static_cast<std::size_t>(port)];
                    // Skipping visited elements keeps the walk finite when the run closes on
                    // itself.
                    if (!neighbour || visited.contains(neighbour))
                        continue;
                    if (next < 0) {
                        next = port;
                        continue;
                    }
                    // Branches leaving the same element share one label, so the gt token enters
                    // the path once.
                    if (label == 0) {
                        label = ++m_nLabels;
                        path += Label(L"gt", label);
                    }
                    // The side flag is stored as it is now, because the turn-over check below may
                    // change it for the port followed first.
                    queue.push_back({label, element, port, sideFlag});
                }
            }
            if (element->m_nType == CDev::typeStart && extraFeeds > 0) {
                CExchangeDevice feed;
                feed.m_nFamily = 41;
                feed.m_nVariant = 1;
                feed.m_strRef = L"-";
                WriteDeviceLine(feed);
                WritePos(L"");
                --extraFeeds;
            }
            CExchangeDeviceCoder::CVisit visit;
            visit.element = element;
            visit.entryPort = entry;
            visit.nextPort = next;
            visit.w = element->GetChainLength(entry, 0);
            visit.t = next >= 0 ? element->GetChainLength(next, 0) : 0;
            visit.sideFlag = sideFlag;
            visit.first = isFirst;
            // Generic elements get no reference, nor do kits that name CF or whose low 16 bits of
            // m_nPlaced equal 2.
            if (!element->IsGeneric() &&
                !(element->m_nType == CDev::typeKit &&
                  (element->m_strRef.find(L"CF") != std::wstring::npos || (element->m_nPlaced & 0xFFFF) == 2)))
                visit.reference = element->m_strRef;
            visit.pathSoFar = &path;
            CExchangeDevice ready;
            bool write = false;
            // A resumed JHF "PB" tee carries its length into the next part
            // and writes no resumption.
            const bool carried = resumed && m_nRange == CExchangeDeviceCoder::rangeJHF && IsBentTee(*element);
            if (carried) {
                // WriteDevice adds this length to the next real device, so it is not added to the
                // path as well.
                m_nCarried = element->m_nLength;
            } else if (resumed) {
                ready.m_nFamily = CExchangeDevice::kResumed;
                write = true;
            } else {
                write = m_coder.Visit(visit, open, ready);
                // The geometry call appends a block, so it sits in the branch for first visits; in
                // the resumed branch it would write the block twice.
                if (m_bBim && element->m_nType == CDev::typeStart && WriteExchangeGeometry(*element)) {
                    m_bEquipmentWaiting = true;
                    m_bEquipmentInFront = element->GetParent() == nullptr;
                }
            }
            // A JT start of subtype 6 adds no straight length to the path.
            const bool jtFeed3 = m_nRange == CExchangeDeviceCoder::rangeJT && element->m_nType == CDev::typeStart &&
                                 element->GetSubtype() == 6;
            if (!carried && !jtFeed3)
                AddStraight(path, element->m_nLength);
            if (next >= 0) {
                static constexpr const wchar_t* kTurns[5] = {L"", L"L", L"R", L"U", L"D"};
                const int turn = m_run.GetConnectionSide(*element, entry, next, 0);
                // A side of 1 to 4 selects L, R, U or D, and other values mean no turn. An angle
                // property of 45 gives L0045 for side 1; a missing or zero angle counts as 90.
                if (turn >= 1 && turn <= 4) {
                    const std::wstring* angleText = element->GetProp(L"ELBOW_ANGL");
                    const int angle = angleText ? qlm::ParseIntOrZero(*angleText) : 0;
                    path += kTurns[turn] + Padded(angle != 0 ? angle : 90, 4);
                }
                // A JHF line turned over on the next element: the path turns
                // with it (joints and tees take the mark of their line).
                if (m_nRange == CExchangeDeviceCoder::rangeJHF && !IsTeeOrJoint(*element)) {
                    const CDev* ahead = NextPastTeesAndJoints(*element, next);
                    if (ahead && HasMark(*ahead) != HasMark(*element)) {
                        path += L"T0180n0180";
                        // Switches the flag between 0 and 2.
                        sideFlag = 2 - sideFlag;
                    }
                }
            }
            if (!write && next < 0 && open.IsOpen()) {
                // A part that ends without a closing joint is written at
                // its end.
                ready = open;
                // The open part is cleared so that the next branch does not continue it.
                open = CExchangeDevice();
                write = true;
            }
            if (write) {
                // The device line goes out before the path: WriteDevice can then add rotation
                // tokens to the pos: line in front of it and to the path that will follow.
                WriteDevice(ready, path);
                // The number offered to the units is the one the gt token takes on the next line;
                // it is used up only if units are found.
                if (hasUnits && CountTapOffsOnLength(element, m_nLabels + 1) > 0)
                    path += Label(L"gt", ++m_nLabels);
                if (m_bEquipmentWaiting) {
                    const int label = ++m_nLabels;
                    // Equipment of a start without a parent is labelled ahead of the path,
                    // otherwise behind it. LabelEquipment puts the same number into the waiting
                    // block.
                    path = m_bEquipmentInFront ? Label(L"gt", label) + path : path + Label(L"gt", label);
                    LabelEquipment(label);
                    m_bEquipmentWaiting = false;
                }
                if (next < 0)
                    path = m_bBim ? path + L"end" : std::wstring(L"end");
                CExchangePiece piece;
                if (m_coder.TakePiece(piece)) {
                    const int label = ++m_nLabels;
                    // The extra piece hangs on a label of its own: its path starts at gt, and the
                    // main path goes on from the matching st below.
                    WritePos(Label(L"gt", label) + (piece.m_strPath.empty() ? L"L0090L0090" : piece.m_strPath));
                    CExchangeDevice device;
                    device.m_nFamily = piece.m_nFamily;
                    device.m_nSub = piece.m_nSub;
                    device.m_nVariant = piece.m_nVariant;
                    device.m_strRef = L"-";
                    WriteDeviceLine(device);
                    path = Label(L"st", label) + path;
                }
                WritePos(path);
                path.clear();
                // Each queued device is followed by an empty pos: line, which keeps the
                // alternation of device and path.
                for (const auto& [family, variant] : m_coder.TakeQueued()) {
                    CExchangeDevice queued;
                    queued.m_nFamily = family;
                    queued.m_nVariant = variant;
                    queued.m_strRef = L"-";
                    WriteDeviceLine(queued);
                    WritePos(L"");
                }
            }
            resumed = false;
            isFirst = false;
            if (next < 0) {
                if (queue.empty())
                    break;
                const CBranch branch = queue.front();
                queue.pop_front();
                // A path that ended without a device has not been written yet; the BIM variant
                // carries it over in front of the st label, the plain one discards it.
                path = m_bBim ? path + Label(L"st", branch.label) : Label(L"st", branch.label);
                element = branch.element;
                entry = element->GetParentPort();
                next = branch.port;
                sideFlag = branch.sideFlag;
                resumed = true;
                continue;
            }
            CDev* neighbour = element->m_pNeighbour[static_cast<std::size_t>(next)];
            // The element's exit becomes the neighbour's entry on the facing side, which stops the
            // port scan from going back.
            entry = OppositePort(next);
            element = neighbour;
        }
    }
    // This has to follow the walk, which gives the units their export numbers. The records it adds
    // are not part of the returned device count.
    WriteTapOffPositions();
    if (m_bBim)
        WriteEquipmentSection();
    return m_nDevices;
}

void CExchangeWriter::WriteDevice(CExchangeDevice& device, std::wstring& path)
{
    m_coder.Complete(device);
    // Markers with a family below 1 leave the carried length waiting for a real device.
    if (m_nCarried != 0 && device.m_nFamily >= 1) {
        device.m_nP += m_nCarried;
        m_nCarried = 0;
    }
    // The detour comes first because it writes its own pos: line, which then receives any rotation
    // tokens added below.
    if (device.m_nFamily == 22 && device.m_pElement && device.m_pElement->m_nType == CDev::typeBranch2)
        WriteTeeDetour(device, path);
    if (m_nRange == CExchangeDeviceCoder::rangeJS && IsTurnedDoubleElbow(device))
        device.m_nRotation |= 1;
    std::wstring marks;
    // This token goes to the following path alone, unlike the rotation marks, which are put on
    // both sides of the device.
    if (device.m_nFamily == 14 && device.m_nSub == 3)
        path += L"T0180";
    // Rotation works as two bits: 1 gives n0180, 2 gives T0180, and 3 gives both in that order.
    if (device.m_nRotation == 1 || device.m_nRotation == 3)
        marks += L"n0180";
    if (device.m_nRotation == 2 || device.m_nRotation == 3)
        marks += L"T0180";
    if (!marks.empty()) {
        AppendToLastPos(marks);
        path += marks;
    }
    WriteDeviceLine(device);
    if (m_nRange == CExchangeDeviceCoder::rangeJHF && device.m_nFamily == 41 && device.m_pElement &&
        device.m_pElement->m_nType == CDev::typeBranch2)
        WriteTeePair(device, path);
}

// Adds a side path for a tee whose main direction has no neighbour, provided that the path starts
// with a label. The #Te# line is written directly and is not counted as a device.
void CExchangeWriter::WriteTeeDetour(const CExchangeDevice& tee, std::wstring& path)
{
    const CDev& element = *tee.m_pElement;
    const int direction = element.m_nEntryPort;
    const bool mainEnds =
        direction < 0 || direction >= CDev::kPorts || !element.m_pNeighbour[static_cast<std::size_t>(direction)];
    if (!mainEnds || !path.starts_with(L"gt"))
        return;
    m_out += L"dev:#Te#\n";
    WritePos(path + L"R0090R0090S" + Padded(tee.m_nR + tee.m_nQ, 4) + L"L0090L0090");
    // The three digits of the label are used again: a path starting with gt003 becomes s0003gt003
    // and so on.
    path = L"s0" + path.substr(2, 3) + path;
}

// Completes a JHF tee with two further devices, an end and an elbow, both of which add to the
// device count. The caller's path is replaced by the elbow's two legs.
void CExchangeWriter::WriteTeePair(const CExchangeDevice& tee, std::wstring& path)
{
    // Sub code 1: the branch leaves to the right, and so does the offset.
    const bool right = tee.m_nSub == 1;
    const wchar_t* turn = right ? L"R0090" : L"L0090";
    // The first five characters are the size of a gt label. With legs of 300 and 750 to the right
    // this line holds S0450 between two R0090 turns.
    WritePos(path.substr(0, 5) + turn + L"S" + Padded(tee.m_nQ - tee.m_nP, 4) + turn);
    CExchangeDevice end;
    end.m_nFamily = 7;
    end.m_strRef = L"-";
    const CDev* following = tee.m_pFollowing;
    // The end takes the reference of a following joint if that joint has no length and FA at index
    // 5; otherwise the dash stays and no reference is written.
    if (following && (following->m_nType == CDev::typeJoint || following->m_nType == CDev::typeJoint2) &&
        following->m_nLength == 0 && following->m_strRef.size() > 6 && following->m_strRef[5] == L'F' &&
        following->m_strRef[6] == L'A')
        end.m_strRef = following->m_strRef;
    WriteDeviceLine(end);
    WritePos(L"L0090L0090");
    CExchangeDevice elbow;
    elbow.m_nFamily = 21;
    elbow.m_nSub = right ? 2 : 1;
    elbow.m_nP = elbow.m_nQ = tee.m_nP;
    elbow.m_strRef = L"-";
    WriteDeviceLine(elbow);
    // With a first leg of 300 to the right, the path becomes S0300R0090S0300.
    path = L"S" + Padded(tee.m_nP, 4) + turn + L"S" + Padded(tee.m_nP, 4);
}

void CExchangeWriter::WriteDeviceLine(const CExchangeDevice& device)
{
    // The checks below read the element's full reference, while attribute 214 is written from the
    // device's own.
    const std::wstring elementRef = device.m_pElement ? device.m_pElement->m_strRef : device.m_strRef;
    std::wstring line = L"dev:";
    bool counted = true;
    switch (device.m_nFamily) {
    case CExchangeDevice::kPark: line += L"#Pk#"; counted = false; break;
    case CExchangeDevice::kLooseJoint: line += L"#Jt#"; counted = false; break;
    case CExchangeDevice::kOpenStart: line += L"#00#"; counted = false; break;
    case CExchangeDevice::kResumed: line += L"#st#"; counted = false; break;
    default:
        if (device.m_nFamily < 1 || elementRef.empty()) {
            line += L"##ERR##";
            // An error line counts as a device if a reference is present, so the header count
            // includes it.
            counted = !elementRef.empty();
        } else {
            line += Padded(device.m_nFamily, 2) + Padded(device.m_nSub, 2) + Padded(device.m_nVariant, 2);
        }
        break;
    }
    const bool special = device.m_nFamily < 1;
    if (!special) {
        const bool jr = m_nRange == CExchangeDeviceCoder::rangeJR;
        // An explicit mark takes precedence over the value 1 derived from the reference.
        if (device.m_nMark != 0)
            line += WriterAttrInt(208, device.m_nMark);
        else if (HasParameterSign(elementRef, jr))
            line += WriterAttrInt(208, 1);
        // A negative third leg suppresses all four lengths. Otherwise zero legs are skipped but
        // keep their number, so legs 300, 0, 150, 0 give attributes 200 and 202.
        if (device.m_nR >= 0) {
            const int legs[4] = {device.m_nP, device.m_nQ, device.m_nR, device.m_nS};
            for (int i = 0; i < 4; ++i)
                if (legs[i] != 0)
                    line += WriterAttrInt(200 + i, legs[i]);
            if (m_nRange == CExchangeDeviceCoder::rangeJT && device.m_nFamily == 21 &&
                (device.m_nSub == 1 || device.m_nSub == 2))
                line += WriterAttrInt(212, 1);
        }
        if (device.m_nSpacing != 0 && device.m_bBarLayout)
            for (int i = 0; i < 3; ++i)
                line += WriterAttrInt(220 + i, device.m_nBarLayout[static_cast<std::size_t>(i)]);
        if (device.m_nPhase >= 0) {
            line += WriterAttrInt(215, device.m_nPhase);
            if (device.m_nSpacing4 >= 0)
                line += WriterAttrInt(216, device.m_nSpacing4);
        }
        if (device.m_nSpacing != 0) {
            // JR writes three positions when it has fewer than four. A fifth one goes to attribute
            // 219, outside the 204 to 207 sequence.
            const int shown = jr && device.m_nPositions < 4 ? 3 : 4;
            for (int i = 0; i < shown; ++i)
                line += AttrReal(204 + i, device.m_dPositions[static_cast<std::size_t>(i)]);
            if (jr && device.m_nPositions == 5)
                line += AttrReal(219, device.m_dPositions[4]);
        }
        // An angle of 90 is the default and is left out.
        if (device.m_nAngle != 90)
            line += WriterAttrInt(6, device.m_nAngle);
        if (device.m_nInLine != 0)
            line += WriterAttrInt(128, device.m_nInLine);
        if (device.m_nKitAttribute != 0 && NamesKit(elementRef))
            line += WriterAttrInt(device.m_nKitAttribute, device.m_nKitPosition);
        if (m_nRange == CExchangeDeviceCoder::rangeJS && elementRef.starts_with(L"JS")) {
            // The first word ends at a space or line break, so in "JS250AM x" the tested word is
            // JS250AM.
            const std::wstring word = elementRef.substr(0, elementRef.find_first_of(L" \r\n"));
            if (word.size() >= 2 && (word.ends_with(L"AM") || word.ends_with(L"FM")))
                line += WriterAttrInt(16384, 1);
        }
        // The reference is cut at its first space, so "ABC12 L=5" is written as ABC12. A dash
        // stands for no reference and adds no attribute.
        std::wstring ref = device.m_strRef.substr(0, device.m_strRef.find(L' '));
        ref = qlm::TrimRight(ref);
        if (!ref.empty() && ref != L"-")
            line += L"/" + Padded(214, 5) + L"@$" + OneLine(ref);
    }
    m_out += line + L"\n";
    if (counted)
        ++m_nDevices;
}
