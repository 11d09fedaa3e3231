#pragma once
// The undo history of a design document. Before an edit the caller opens an
// undo step under a two-letter action code: the whole document is written,
// as a ".run" file is, into a snapshot file of the program's data folder,
// together with the design view's framing, the scene's angles and the
// bill-of-materials tab. When the edit succeeded the caller commits the
// step; undo and redo read a snapshot back into the document.
//
// Slots: slot 0 holds the pending step (opened, not committed), slots 1 to
// count the committed steps, oldest first; at most 11 are kept, the oldest
// goes when a twelfth is committed. The position is 1 + the slot that the
// next undo restores (count + 1 while nothing has been undone). Before the
// first undo from the present state, that state is saved as a step "UD", so
// that redo can bring it back.
//
// Snapshot files are "Undo_<identity>_<nn>.tmp": the identity (hexadecimal)
// is the process id in its upper 32 bits and a number of the manager in its
// lower 32 bits, so neither two documents nor two running copies of the
// program share a file; nn is the file number 0 to 11, each file counted by
// the slots that use it and deleted when none does.
//
// Usage: element tools call Snapshot(code, true, false), make the edit and
// Commit(0) when it succeeded (a refused edit leaves the step pending; the
// next Snapshot replaces it). Commands that always change the document call
// Snapshot(code, true, true). Page edits use the code "Dp" with merging, so
// successive changes to the same element make one step.

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <cstdint>
#include <string>

class CPavinDoc;

// An undo action code: the first character in bits 8 to 15, the second in
// bits 0 to 7 ("Z", "+" is zooming in).
constexpr std::uint32_t UndoCode(char first, char second)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(first)) << 8) | static_cast<unsigned char>(second);
}

// One undo step.
struct CUndoStep {
    std::uint32_t m_nCode = 0; // the action code; 0 for an empty slot
    std::int32_t m_nTab = 0;   // the bill-of-materials view's current tab
    CRect m_rcFrame;           // the design view's visible area
    std::array<int, 3> m_nAngles{};
    std::int32_t m_nFile = -1; // the snapshot's file number, 0 to 11
    std::wstring m_strFile;    // the snapshot's path; empty without snapshot
    bool m_bFailed = false;    // the snapshot could not be written
};

class CUndoManager {
public:
    static constexpr int kSlots = 12;
    static constexpr int kMaxSteps = 11;
    // The most characters of a menu text.
    static constexpr std::size_t kMaxMenuText = 75;

    // The present state saved before the first undo.
    static constexpr std::uint32_t kCodeSaved = UndoCode('U', 'D');

    // The first manager of the process removes the snapshot files left in
    // the data folder (RemoveLeftoverFiles).
    CUndoManager();
    // Releases every step, deleting the files no longer used.
    ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    void SetDocument(CPavinDoc* doc) { m_pDoc = doc; }

    // Opens an undo step (see the header comment); 1 when a step is open or
    // merged with the previous one (which drops the steps that could be
    // redone, as a commit does), 0 when nothing could be done: no code,
    // no current run or bill-of-materials view, or a snapshot that could not
    // be written (the step then commits nothing).
    int Snapshot(std::uint32_t code, bool noMerge, bool commit);
    // Turns the pending step into the newest committed step (with a code,
    // only when the pending step has it) and drops the steps that could be
    // redone. 1 when committed, else 0.
    int Commit(std::uint32_t code);
    // 1 when the move was made. A snapshot that cannot be read (missing or
    // damaged) leaves the document as it is; the view state is restored.
    int Undo() { return UndoRedo(false); }
    int Redo() { return UndoRedo(true); }
    int UndoRedo(bool redo);
    // Whether undo (or redo) is possible; with text, the command's text:
    // the Undo (Redo) command's name, then " : " and the name of the action
    // concerned when its code has one, at most 75 characters.
    bool GetMenuText(bool redo, std::wstring* text) const;
    // Empties a slot; 1 when it held a step.
    int Release(int slot);

    // The command whose string names the action of a code; 0 for none.
    static UINT ActionCommand(std::uint32_t code);
    // Deletes the "Undo_*.tmp" files of the folder that belong to this
    // process or to a process that no longer runs; files of running copies
    // of the program and names of another form are left alone.
    static void RemoveLeftoverFiles(const std::wstring& folder);

    int GetCount() const { return m_nCount; }
    int GetPosition() const { return m_nPosition; }
    const CUndoStep& GetStep(int slot) const { return m_steps.at(static_cast<std::size_t>(slot)); }
    int GetFileUseCount(int number) const { return m_nUseCount.at(static_cast<std::size_t>(number)); }
    // The path of snapshot file `number`; empty without a data folder.
    std::wstring GetFilePath(int number) const;

private:
    CUndoStep& Slot(int slot) { return m_steps[static_cast<std::size_t>(slot)]; }
    std::uint32_t CodeAt(int slot) const;
    // Releases the committed steps from the position on.
    void DropRedoSteps();
    bool WriteSnapshot(CUndoStep& step);
    void ReadSnapshot(const std::wstring& path);
    void RestoreView(const CUndoStep& step);

    // The live managers of the process; -1 until the first one is made.
    static int s_nLiveManagers;
    static std::uint32_t s_nLastNumber;

    CPavinDoc* m_pDoc = nullptr;
    std::wstring m_strFolder;
    std::uint64_t m_nIdentity = 0;
    int m_nCount = 0;
    int m_nPosition = 1;
    std::array<CUndoStep, kSlots> m_steps{};
    std::array<int, kSlots> m_nUseCount{};
    // What the last opened step was about (an element or a run), compared
    // only, never followed.
    const void* m_pLastTarget = nullptr;
};
