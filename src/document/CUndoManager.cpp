/*
 * Keeps a list of undo steps, each with an action code, a view state and usually a file holding
 * the serialized document. Snapshot records the state before an edit in slot 0, and Commit appends
 * it to the steps in slots 1 to m_nCount. m_nPosition is one past m_nCount while the present state
 * is unsaved, and lower after an undo. UndoRedo moves it, reads the step's file back and restores
 * the view. Files are counted by use, so a step must be dropped through Release or its file stays
 * behind.
 */
#include "document/CUndoManager.h"

#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CDesignViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CMemFile.h"
#include "platform/base/PathUtil.h"
#include "platform/base/ProcessId.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/Messages.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

constexpr std::uint32_t Code(char first, char second) { return UndoCode(first, second); }

// The command whose string names each action.
struct ActionName {
    std::uint32_t code;
    UINT command;
};
// Codes may share a command and so a name; a code that is not listed gets no name in the menu
// text.
constexpr ActionName kActionNames[] = {
    {Code('D', 'A'), 32776}, {Code('D', 'E'), 32777}, {Code('R', 'S'), 32777}, {Code('D', 'J'), 32779},
    {Code('D', 'V'), 32781}, {Code('D', 'T'), 32782}, {Code('Z', '+'), 32783}, {Code('Z', '-'), 32784},
    {Code('Z', 'A'), 32785}, {Code('Z', 'P'), 32786}, {Code('Z', 'S'), 32786}, {Code('R', 'N'), 32789},
    {Code('R', 's'), 32790}, {Code('R', 'u'), 32791}, {Code('R', 'p'), 32792}, {Code('D', 'P'), 32844},
    {Code('Z', 'W'), 32858}, {Code('D', 'p'), 32861}, {Code('3', 'D'), 32862}, {Code('D', 'D'), 32862},
    {Code('i', 'D'), 32862}, {Code('t', 'D'), 32862}, {Code('R', 'D'), 32879}, {Code('R', 'M'), 32988},
    {Code('t', 'N'), 32999}, {Code('i', 'N'), 33000}, {Code('Z', 'R'), 33024}, {Code('Z', 'V'), 33025},
    {Code('3', 'N'), 33028}, {Code('R', 'C'), 33029}, {Code('T', 'C'), 33030}, {Code('T', 'M'), 33030},
    {Code('T', 'N'), 33030}, {Code('R', 'I'), 33064},
};

// The first letter is the second-lowest byte. Snapshot uses it to tell view steps (Z) from edits
// of an element (D, T) or a run (R).
char FirstLetter(std::uint32_t code) { return static_cast<char>((code >> 8) & 0xFF); }

// Zooming in and zooming out merge with each other.
std::uint32_t MergeKey(std::uint32_t code) { return code == Code('Z', '-') ? Code('Z', '+') : code; }

// The part of a command string after its first line feed (the whole string
// when it has none).
std::wstring AfterLineFeed(const std::wstring& text)
{
    const std::size_t at = text.find(L'\n');
    return at == std::wstring::npos ? text : text.substr(at + 1);
}

constexpr std::wstring_view kFilePrefix = L"Undo_";
constexpr std::wstring_view kFileSuffix = L".tmp";
// The manager's number takes the last eight hexadecimal digits of the
// identity; the process id comes before them.
constexpr std::size_t kNumberDigits = 8;

// The process id in the name of a snapshot file; nothing for another name.
std::optional<std::uint32_t> SnapshotOwner(std::wstring_view name)
{
    if (!name.starts_with(kFilePrefix) || !name.ends_with(kFileSuffix))
        return std::nullopt;
    name.remove_prefix(kFilePrefix.size());
    const std::size_t separator = name.find(L'_');
    // In "Undo_1a2c00000003_05.tmp" the separator follows 12 digits: the last eight are the
    // manager's number, and "1a2c" before them is process 6700.
    if (separator == std::wstring_view::npos || separator <= kNumberDigits || separator > kNumberDigits + 8)
        return std::nullopt;
    const std::wstring identity(name.substr(0, separator));
    if (!std::all_of(identity.begin(), identity.end(), [](wchar_t c) { return std::iswxdigit(c) != 0; }))
        return std::nullopt;
    // At most eight digits are left, all checked above, so stoul neither throws nor exceeds 32
    // bits.
    return static_cast<std::uint32_t>(std::stoul(identity.substr(0, separator - kNumberDigits), nullptr, 16));
}

void DeleteFile(const std::wstring& path)
{
    // The error is ignored: a file that cannot be removed stays, and no exception reaches the
    // caller.
    std::error_code error;
    std::filesystem::remove(qlm::ToFsPath(path), error);
}

// A snapshot held in memory, named as its file (the document's reader shows
// its version messages only for ".run" files).
class CSnapshotFile : public CMemFile {
public:
    CSnapshotFile(std::string bytes, const std::wstring& path) : CMemFile(std::move(bytes)) { m_strFileName = path; }
};

void ReadInto(CPavinDoc& doc, const std::string& bytes, const std::wstring& path)
{
    // The memory file gets its own copy of the bytes, so ReadSnapshot can run one snapshot through
    // two documents.
    CSnapshotFile file(bytes, path);
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Close();
}

} // namespace

// -1 means that no manager has been created yet in this process; once set to 0 the count does not
// go below it again, so the clean-up runs once.
int CUndoManager::s_nLiveManagers = -1;
std::uint32_t CUndoManager::s_nLastNumber = 0;

CUndoManager::CUndoManager()
{
    const CDesignApp* app = CDesignApp::Get();
    m_strFolder = app ? qlm::EnsureTrailingSlash(app->GetDataDir()) : std::wstring();
    // This must come before any manager writes a file, because RemoveLeftoverFiles also deletes
    // files that carry this process's own id.
    if (s_nLiveManagers < 0) {
        if (!m_strFolder.empty())
            RemoveLeftoverFiles(m_strFolder);
        s_nLiveManagers = 0;
    }
    ++s_nLiveManagers;
    // The process id fills the upper 32 bits and a running number the lower ones, so two managers
    // in one process do not share file names.
    m_nIdentity = (static_cast<std::uint64_t>(qlm::CurrentProcessId()) << 32) | ++s_nLastNumber;
}

CUndoManager::~CUndoManager()
{
    // Slot 0 is included, since it may hold a snapshot that was never committed.
    for (int slot = m_nCount; slot >= 0; --slot)
        Release(slot);
    --s_nLiveManagers;
}

std::wstring CUndoManager::GetFilePath(int number) const
{
    // Without a folder there is no path, and WriteSnapshot then fails for any step that needs a
    // file.
    if (m_strFolder.empty())
        return {};
    return m_strFolder + qlm::FormatText(L"Undo_%x_%02d.tmp", m_nIdentity, number);
}

std::uint32_t CUndoManager::CodeAt(int slot) const
{
    // Slots out of range read as code 0, so callers can pass m_nPosition - 1 without checking it.
    return slot >= 0 && slot < kSlots ? m_steps[static_cast<std::size_t>(slot)].m_nCode : 0;
}

UINT CUndoManager::ActionCommand(std::uint32_t code)
{
    for (const ActionName& name : kActionNames)
        if (name.code == code)
            return name.command;
    return 0;
}

void CUndoManager::RemoveLeftoverFiles(const std::wstring& folder)
{
    const std::uint32_t self = qlm::CurrentProcessId();
    std::error_code error;
    std::filesystem::directory_iterator it(qlm::ToFsPath(folder), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // An error on one entry does not end the loop, because the increment that follows sets
        // `error` afresh.
        if (!it->is_regular_file(error))
            continue;
        const std::optional<std::uint32_t> owner = SnapshotOwner(qlm::FromFsPath(it->path().filename()));
        // A file with this process's id comes from an earlier process that had the same id. Files
        // of other processes still running are kept.
        if (owner && (*owner == self || !qlm::IsProcessRunning(*owner)))
            DeleteFile(qlm::FromFsPath(it->path()));
    }
}

// --- Steps ---

int CUndoManager::Snapshot(std::uint32_t code, bool noMerge, bool commit)
{
    // Returns 1 when the step is pending, committed or merged into the previous one, and 0 when
    // nothing was recorded.
    if (code == 0 || !m_pDoc)
        return 0;
    CRun* run = m_pDoc->GetCurrentRun();
    CBomViewLink* bom = m_pDoc->GetBomView();
    if (!run || !bom)
        return 0;
    const std::uint32_t previous = CodeAt(m_nPosition - 1);
    // A view step right after another view step keeps no snapshot: moving
    // to it restores only the view state.
    const bool withFile = !(FirstLetter(code) == 'Z' && FirstLetter(previous) == 'Z');
    if (!noMerge) {
        const void* target = nullptr;
        switch (FirstLetter(code)) {
        case 'D':
        case 'T':
            target = run->GetCurrentElement();
            break;
        case 'R':
            target = run;
            break;
        default:
            m_pLastTarget = nullptr;
            break;
        }
        // Two edits with the same code on the same element or run become one undo step. For the
        // other letters both targets are null, so the code alone decides.
        if (MergeKey(previous) == MergeKey(code) && target == m_pLastTarget) {
            // The edit joins the previous step; what could be redone would
            // now bring back a state without it.
            DropRedoSteps();
            return 1;
        }
        m_pLastTarget = target;
    }
    // A pending snapshot that was never committed is dropped here together with its file.
    Release(0);
    CUndoStep& pending = Slot(0);
    pending.m_nCode = code;
    if (withFile && !WriteSnapshot(pending)) {
        // A step that would restore nothing is never committed; committing
        // it only drops the steps that could be redone.
        pending.m_bFailed = true;
        if (commit)
            Commit(0);
        return 0;
    }
    pending.m_nTab = bom->FindGrid(nullptr);
    const CPoint centre = m_pDoc->GetViewCentre();
    const CSize extent = m_pDoc->GetViewExtent();
    const int left = centre.x - extent.cx / 2;
    const int top = centre.y - extent.cy / 2;
    // Adding the whole extent to the left edge keeps odd sizes: a centre of 500 and a width of 401
    // give 300 to 701.
    pending.m_rcFrame = CRect(left, top, left + extent.cx, top + extent.cy);
    pending.m_nAngles = m_pDoc->GetScene().GetAngles();
    return commit ? Commit(0) : 1;
}

bool CUndoManager::WriteSnapshot(CUndoStep& step)
{
    int number = 0;
    // Takes the lowest number no step uses. The count rises only after a complete write, so a
    // failed one leaves its number free.
    while (number < kSlots && m_nUseCount[static_cast<std::size_t>(number)] > 0)
        ++number;
    const std::wstring path = GetFilePath(number);
    if (number == kSlots || path.empty())
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return false;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        ar.m_pDocument = m_pDoc;
        // The marker keeps a pending temporary element in the snapshot.
        m_pDoc->SetWritingSnapshot(true);
        m_pDoc->Serialize(ar);
        m_pDoc->SetWritingSnapshot(false);
        ar.Close();
        file.Close();
    } catch (const std::exception&) {
        // The flag must come down on this path too, or a later ordinary save would also keep the
        // temporary element.
        m_pDoc->SetWritingSnapshot(false);
        file.Abort();
        DeleteFile(path);
        return false;
    }
    step.m_nFile = number;
    step.m_strFile = path;
    ++m_nUseCount[static_cast<std::size_t>(number)];
    return true;
}

int CUndoManager::Commit(std::uint32_t code)
{
    CUndoStep& pending = Slot(0);
    // Code 0 commits whatever is pending; any other code must match, so an action cannot commit a
    // step that another one left behind.
    if (pending.m_nCode == 0 || (code != 0 && code != pending.m_nCode))
        return 0;
    DropRedoSteps();
    if (pending.m_bFailed) {
        Release(0);
        return 0;
    }
    if (m_nCount == kMaxSteps) {
        // Only the oldest step is released. The others move down by plain copies that leave the
        // use counts alone, and the duplicate left in the last slot is overwritten below.
        Release(1);
        for (int slot = 1; slot < kMaxSteps; ++slot)
            Slot(slot) = Slot(slot + 1);
        m_nCount = kMaxSteps - 1;
        --m_nPosition;
    }
    // The use count stays as it is, because only the committed slot keeps the path once the
    // pending one is cleared.
    Slot(m_nCount + 1) = pending;
    ++m_nCount;
    ++m_nPosition;
    // The file now belongs to the committed step.
    pending.m_nCode = 0;
    pending.m_strFile.clear();
    return 1;
}

void CUndoManager::DropRedoSteps()
{
    // With 4 steps and the position at 3, steps 4 and 3 go. That leaves 2, so the next commit
    // fills slot 3 and sets the position to 4.
    while (m_nCount > 0 && m_nCount >= m_nPosition) {
        Release(m_nCount);
        --m_nCount;
    }
}

int CUndoManager::Release(int slot)
{
    if (slot < 0 || slot >= kSlots || Slot(slot).m_nCode == 0)
        return 0;
    CUndoStep& step = Slot(slot);
    if (!step.m_strFile.empty()) {
        if (step.m_nFile >= 0 && step.m_nFile < kSlots) {
            int& uses = m_nUseCount[static_cast<std::size_t>(step.m_nFile)];
            // The file goes only when the last step using its number lets go of it.
            if (uses > 0 && --uses == 0)
                DeleteFile(step.m_strFile);
        }
        step.m_strFile.clear();
    }
    step.m_nCode = 0;
    step.m_bFailed = false;
    return 1;
}

// --- Undo and redo ---

int CUndoManager::UndoRedo(bool redo)
{
    // GetMenuText without a text serves as the test whether there is a step to go to.
    if (!m_pDoc || !GetMenuText(redo, nullptr))
        return 0;
    int target = m_nPosition + 1;
    if (!redo) {
        // Here the document stands on its saved present state, as after redoing to the end. That
        // snapshot is dropped and taken again below, so it matches the document as it is now.
        if (m_nCount == m_nPosition && CodeAt(m_nCount) == kCodeSaved) {
            Release(m_nCount);
            --m_nCount;
        }
        if (m_nCount < m_nPosition) {
            // The present state is not saved yet; without its snapshot the
            // undo would lose it for good.
            if (!Snapshot(kCodeSaved, true, true))
                return 0;
            // After three commits the count is 3 and the position 4. Saving the present makes them
            // 4 and 5, this line sets the position back to 4, and the undo goes to step 3; redo
            // can then return to step 4.
            --m_nPosition;
        }
        target = m_nPosition - 1;
    }
    m_nPosition = target;
    const CUndoStep step = Slot(target);
    // A view step without a file leaves the document's contents alone and restores only the view.
    if (!step.m_strFile.empty())
        ReadSnapshot(step.m_strFile);
    RestoreView(step);
    return 1;
}

void CUndoManager::ReadSnapshot(const std::wstring& path)
{
    const std::optional<std::string> bytes = qlm::ReadFileBytes(path);
    if (!bytes)
        return;
    // The snapshot is read into a document of its own first: one that
    // fails to read leaves this document as it is.
    try {
        CPavinDoc check;
        ReadInto(check, *bytes, path);
    } catch (const CException& e) {
        m_pDoc->ReportSaveLoadException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return;
    } catch (const std::exception&) {
        m_pDoc->ReportSaveLoadException(path, nullptr, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return;
    }
    CDesignApp* app = CDesignApp::Get();
    if (app)
        app->SetWaitCursor(true);
    CBomViewLink* bomView = m_pDoc->GetBomView();
    if (bomView)
        bomView->SetRedraw(false);
    // Beyond this point the old contents are gone. The handlers below only report, so that redraw
    // and the wait cursor are still switched back.
    m_pDoc->EmptyForSnapshot();
    // The element or run the last step was about is gone with it.
    m_pLastTarget = nullptr;
    try {
        ReadInto(*m_pDoc, *bytes, path);
    } catch (const CException& e) {
        m_pDoc->ReportSaveLoadException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
    } catch (const std::exception&) {
        m_pDoc->ReportSaveLoadException(path, nullptr, false, AFX_IDP_FAILED_TO_OPEN_DOC);
    }
    if (bomView)
        bomView->SetRedraw(true);
    if (app)
        app->SetWaitCursor(false);
}

void CUndoManager::RestoreView(const CUndoStep& step)
{
    if (CBomViewLink* bom = m_pDoc->GetBomView())
        bom->SelectTab(step.m_nTab);
    // The frame was recorded under these angles, so the rotation is set before the zoom.
    m_pDoc->GetScene().SetRotation(step.m_nAngles[0], step.m_nAngles[1], step.m_nAngles[2], false, false);
    if (CDesignViewLink* view = m_pDoc->GetDesignView()) {
        view->SetViewPreset(-1);
        view->ZoomToRect(step.m_rcFrame);
    }
    m_pDoc->RebuildRuns();
    m_pDoc->UpdateAllViews(nullptr);
}

bool CUndoManager::GetMenuText(bool redo, std::wstring* text) const
{
    // Undo stops at position 1, where no earlier step is left to restore.
    const bool possible = redo ? m_nPosition < m_nCount : m_nPosition > 1;
    if (!text)
        return possible;
    // Undo names the step before the position and redo the one at it: with 4 steps and the
    // position at 3, undo shows the action of step 2 and redo that of step 3.
    const std::uint32_t code = CodeAt(redo ? m_nPosition : m_nPosition - 1);
    std::wstring result = AfterLineFeed(AfxLoadString(redo ? ID_EDIT_REDO : ID_EDIT_UNDO));
    if (const UINT command = ActionCommand(code)) {
        std::wstring name = AfterLineFeed(AfxLoadString(command));
        if (const std::size_t dots = name.find(L"..."); dots != std::wstring::npos)
            name.erase(dots, 3);
        if (!name.empty())
            result += L" : " + name;
    }
    *text = result.substr(0, kMaxMenuText);
    return possible;
}
