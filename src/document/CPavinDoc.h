#pragma once
// The design document: one busway project made of runs, each a tree of
// elements, with the project properties, the current run, the 3D scene in
// which element boxes are drawn and picked, the unit system, the labels, the
// upstream equipment boxes and the price lines. It reads and writes the
// ".run" file.
//
// Its two views are reached by position: the first is the design view, the
// second the bill-of-materials view.

#include "document/C3DPoint.h"
#include "document/CDocProps.h"
#include "document/CPriceLine.h"
#include "document/CScene3D.h"
#include "document/CUndoManager.h"
#include "platform/core/CDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class CArticleLines;
class CBomViewLink;
class CBox;
class CDev;
struct CDevPick;
class CDesignViewLink;
class CDimension;
class CEquipmentBox;
class CLabel;
class CPriceCoefWindow;
class CRun;

class CPavinDoc : public CDocument {
public:
    // The file's marker and version as written.
    static constexpr std::uint16_t kFileMarker = 600;
    static constexpr std::uint32_t kFileVersion = 623;
    // The version of a document that was created rather than read.
    static constexpr std::uint16_t kCreatedVersion = 10000;
    // The snapshot marker while the undo manager writes a snapshot.
    static constexpr std::uint32_t kSnapshotMarker = 0x5544;
    // String-table entries of the messages for files too old and too new.
    static constexpr unsigned kTooOldMessage = 31465;
    static constexpr unsigned kTooNewMessage = 31466;
    // The design view's select-mode command.
    static constexpr unsigned kSelectModeCommand = 32780;
    static constexpr unsigned kProjectInfoCommand = 32863;

    CPavinDoc();
    ~CPavinDoc() override;

    // The ".run" file.
    void Serialize(CArchive& ar) override;

    // --- framework ---
    // A new document: the unit system 0, "Creator" and "CreationDate", and
    // one run that is not started yet.
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::wstring& path) override;
    // Drops the runs, labels, equipment boxes and price lines (before a
    // file is read, and after a read that failed).
    void DeleteContents() override;
    void OnCloseDocument() override;
    // Asks whether to save a modified document (Yes, No, Cancel). Refuses
    // (false, nothing asked) while a command of the document waits for a
    // helper program: its handler goes on with the document afterwards.
    bool SaveModified() override;
    // Whether a command of the document waits for a helper program.
    bool IsWaitingForTool() const { return m_nToolWaits > 0; }
    // Save (57603): today's date as "ModificationDate", the project number
    // in front of a new document's name; both restored when it fails.
    void OnFileSaveCommand();
    // Save As (57604): the project number in front of a new document's
    // name, restored when it fails.
    void OnFileSaveAsCommand();
    // A new run that is not started, made current, with its start marker
    // at the focus point.
    void NewRun();
    // Tells the user on the status bar where a run without a range gets
    // one (the commands that need it stay disabled until then).
    void HintRangeChoice(const CRun& run);
    // Lays out the two boxes of a run's start marker from its direction port
    // and puts them in the scene.
    void PlaceRunEnds(CRun& run);
    // The start marker of a run not started becomes the run's start element.
    void FixRunStart(CRun& run);
    // A copy of a started run (0: the current run, n: run n counted from 1);
    // the new run's index in the list, 0 when there is nothing to copy.
    int CreateRunLike(int index);

    // --- runs ---
    int FindRun(const CRun* run) const;
    void AddRun(std::unique_ptr<CRun> run);
    // Moves the run at `from` to `to`; the runs between shift by one.
    void MoveRun(int from, int to);
    // Takes the run out of the list (clearing the element selection); the
    // caller deletes it and chooses another current run.
    std::unique_ptr<CRun> RemoveRun(CRun* run);
    // Puts the run in the place of `old` in the list and returns the old
    // run to the caller; when `old` is not in the list the run is appended
    // and nothing comes back.
    std::unique_ptr<CRun> ReplaceRun(CRun* old, std::unique_ptr<CRun> run);
    int GetRunCount() const { return static_cast<int>(m_runs.size()); }
    CRun* GetRun(int index) const;
    CRun* GetCurrentRun() const { return m_pCurrentRun; }
    void SetCurrentRun(CRun* run);
    std::uint32_t GetCurrentRunFlags() const;
    // The name the next run takes, which then advances (A .. Z, AA ..).
    std::wstring TakeNextRunName();
    const std::wstring& GetNextRunName() const { return m_strNextRunName; }
    void SetNextRunName(std::wstring name) { m_strNextRunName = std::move(name); }

    // --- scene and views ---
    CScene3D& GetScene() { return m_scene; }
    const CScene3D& GetScene() const { return m_scene; }
    void AddToScene(CBox* box);
    void RemoveFromScene(CBox* box);
    // While held, boxes entering the scene are left out of it (boxes leave it
    // as ever): a run's calculation pass holds them and ends by rebuilding
    // the scene from the runs, so the thousands of boxes its cuts move need
    // no depth sorting on the way. Holds nest.
    void HoldSceneInserts(bool hold) { m_nSceneHolds += hold ? 1 : -1; }
    void AddBomTab(CRun& run, const std::wstring& name, int flag);
    void AddAllBomTabs();
    void RenameRunTab(CRun* run);
    CDesignViewLink* GetDesignView() const;
    CBomViewLink* GetBomView() const;
    // Puts the boxes of every run back into a cleared scene: each run lays
    // its tree out again from its start element; a run not started shows its
    // start marker. While the single-run display is on, only the current
    // run's (unless the edit mode is 12).
    void RebuildRuns();
    // Whether RebuildRuns lays the run out again: one of this document's
    // runs that the display shows. Work a rebuild is sure to redo can be
    // left to it for such a run alone.
    bool RebuildLaysOut(const CRun* run) const;

    // --- drawing (CSceneDrawing in the design view draws the document) ---
    // The drawing's extents: the projected bounds of every box in the scene
    // and the rectangles of the shown labels of kinds 0, 1, 2 and 9; empty
    // when there is nothing.
    void GetExtents(CRect& rect);

    // --- editing with the mouse (points in drawing coordinates) ---
    // Selects the element under the point (Shift, flag 4, on a tap-off unit
    // keeps the tap-off marks), or makes another started run current; 1
    // when a started run's element was hit.
    int SelectAt(int x, int y, UINT flags);
    // The element tools of the edit modes; 1 when done (MakeHeadAt: 1 when
    // only the pending element went, 2 when the head changed), 0 when
    // refused.
    int ExtendRunAt(int x, int y);
    int InsertType8At(int x, int y);
    int MakeHeadAt(int x, int y);
    int InsertType11At(int x, int y);
    int TurnToward(int x, int y);
    int MakeRunStartAt(int x, int y);
    int InsertType7At(int x, int y);
    int InsertType9At(int x, int y);
    // Asks, then deletes the selected element; 1 when deleted or cancelled,
    // 0 when refused (with a beep).
    int DeleteSelection();
    // Runs the project information dialog on this document (32863).
    void EditProjectInfo();

    // --- what the commands may do now (the window side shows it) ---
    // The current run is started (its flags are not 0): select mode, the
    // measure, label and run-property commands.
    bool IsCurrentRunStarted() const;
    // ... and its range is known (catalogue status not 0): the element
    // tools.
    bool IsCurrentRunStartedAndKnown() const;
    // The current run is calculated (state not 0) and its range known: the
    // tap-off tool.
    bool IsCurrentRunCalculatedAndKnown() const;
    // The calculation may run: the [Design] Split setting is on and the
    // current run, of a known range, allows it and has a rating ("Calibre")
    // above 0.
    bool CanCalculate() const;
    // The current run is of range JT or JR, whose supports can be shown.
    bool CanShowSupports() const;
    // The current run can be deleted: it is not the only one.
    bool CanDeleteRun() const { return GetRunCount() > 1; }
    // The article data can be refreshed and part numbers imported: no
    // helper program works and the current run's range is known.
    bool CanRefreshArticles() const;

    // --- article data ---
    static constexpr unsigned kRefreshArticlesCommand = 32875;
    static constexpr unsigned kImportPartNumbersCommand = 32878;
    // (The design window runs both commands: CArticleCommands.)
    // Calculates what is not calculated, looks every bill-of-materials
    // reference up in the article lines, keeps the article columns on the
    // elements ("VOz2_" properties), puts the runs back, and shows the
    // price coefficient popup.
    void RefreshArticleData(CArticleLines& articles);
    // The alternatives of the runs: 1 makes a temporary copy of every JR,
    // JS and JT run with the other kind of elbows, 0 keeps their sale prices
    // on the runs ("COST_...") and removes them, 2 and 3 list the cheaper
    // alternatives (3 also shows them). The count made, removed or listed.
    int CompareRunCosts(int mode);

    // --- the run menu ---
    static constexpr unsigned kDeleteRunCommand = 32879;
    static constexpr unsigned kReverseRunCommand = 33064;
    static constexpr unsigned kOrientationForwardCommand = 32950;
    static constexpr unsigned kOrientationBackCommand = 32951;
    static constexpr unsigned kMarkRunCommand = 33037;
    // Asks, then deletes the current run (undo step "RD"); the first run
    // becomes current.
    void OnDeleteRun();
    // The orientation after 16, 32, 64 or 128, turning forward or back; 0
    // for any other.
    static int NextOrientation(int orientation, bool forward);
    // Property-window shortcuts.
    void ShowRunProperties();
    void ShowSelectionProperties();
    int SelectAtAndShowProperties(int x, int y);
    // The current run is started, of a known, named range: it can be
    // reversed, turned and marked.
    bool CanChangeCurrentRun() const;
    // Whether the current run carries the mark.
    bool IsCurrentRunMarked() const;
    // Every run refreshes its elements' states (after the options).
    void RefreshElementStates();
    // The element owning the front-most box under the point, when its run
    // is started; *hit receives the box.
    CDev* PickElement(CPoint point, CBox** hit);

    // --- exports ---
    // (The export commands themselves are the design window's:
    // CBomExportCommands and the design view.)
    // Whether the facility export (at least one run calculated without
    // remarks of range JT, JR or JS) and the CPQ export can run.
    bool CanExportFacility() const;
    bool CanExportCpq(bool allRuns) const;
    // The current run's bill of materials can be exported alone: the grid
    // of its tab (the project grid while the view shows tab 0) has its
    // window and shows it.
    bool IsCurrentGridShown() const;
    // Whether the exchange file of the current run can be made for the CAD
    // tool (bim false) or the BIM service: the run is calculated without
    // remarks and of a range the service takes, and, while the
    // bill-of-materials view shows the project tab, it is the document's
    // only run.
    bool CanExportExchange(bool bim) const;
    // The file name proposed for the view's picture or drawing.
    std::wstring ProposeViewExportName(bool drawing) const;
    // The pictures exported beside the document: n 0 lists them afresh
    // (n -2 deletes them instead, keeping the list), answering their count;
    // n >= 1 answers the path of the n-th listed picture of the run
    // (1-based index; any run when negative), empty when there is none.
    std::wstring ListPictureFiles(int n, int runIndex);
    // Every run's grid adds or removes its automatic unit-weight column after
    // [Design] Support changed.
    void UpdateWeightColumns();

    // --- undo ---
    CUndoManager& GetUndoManager() { return m_undo; }
    const CUndoManager& GetUndoManager() const { return m_undo; }
    // Empties the document before an undo snapshot is read into it: the
    // property window lets the current run go, the labels go, the
    // bill-of-materials view shows the project tab and drops the runs' tabs,
    // the runs, equipment boxes and project properties are deleted.
    void EmptyForSnapshot();

    // --- properties, units, totals ---
    CDocProps& GetDocProps() { return m_props; }
    const std::wstring* GetDocProp(std::wstring_view name) const { return m_props.GetProp(name); }
    // Sets a project property and marks the document modified.
    int SetDocProp(const std::wstring& name, const std::wstring& value);
    // The unit system of the unit-table entry `id`, else the built-in metric
    // one (id -1); the runs then relabel their linear-length lines.
    void SetUnitSystem(int id);
    int GetUnitSystemId() const { return m_nUnitSystemId; }
    const CDimension& GetUnitSystem() const { return *m_pUnits; }
    // Takes the model document's unit system, name, comment and grid layout.
    void CopySettingsFrom(CPavinDoc& model);
    // Rebuilds the price lines; 1 when every price is known.
    int ComputeTotals(bool fromRuns);
    // After a value or quantity typed into a run's bill of materials: while
    // the totals show prices, the run's price line and weight are taken
    // again from its rows and the totals rebuilt with them; otherwise the
    // project total is only marked for rebuilding.
    void RepriceEditedRun(CRun& run);
    // Storing: caches the totals in properties. Reading: rebuilds the price
    // lines from them, or recomputes them for older files.
    int StoreTotals(bool storing);
    const CPriceLine* GetPriceLine(int index) const;
    // The same line for the price coefficient's spread of a target total.
    CPriceLine* GetPriceLineForEdit(int index);
    int GetPriceLineCount() const { return static_cast<int>(m_priceLines.size()); }
    // The price coefficient popup, which the application makes (null for an
    // application without windows): after an article refresh, its window is
    // made again where the last one was (at its template's place the first
    // time) and shown; ClosePriceCoefDlg takes the window away, if any.
    CPriceCoefWindow* GetPriceCoefWindow();
    void ShowPriceCoefDlg();
    void ClosePriceCoefDlg();

    // --- owned lists ---
    std::vector<std::unique_ptr<CEquipmentBox>>& GetEquipmentBoxes() { return m_equipment; }
    const std::vector<std::unique_ptr<CEquipmentBox>>& GetEquipmentBoxes() const { return m_equipment; }
    std::vector<std::unique_ptr<CLabel>>& GetLabels() { return m_labels; }
    const std::vector<std::unique_ptr<CLabel>>& GetLabels() const { return m_labels; }

    std::uint16_t GetDocVersion() const { return m_nDocVersion; }
    // The version the record readers consult; reading a file sets it.
    void SetDocVersion(std::uint16_t version) { m_nDocVersion = version; }

    // --- the design view's state, kept in the file ---
    // The framing: the drawing point at the window's centre and the drawing
    // size the window shows (both in drawing coordinates).
    CPoint GetViewCentre() const { return CPoint(m_nCentreX, m_nCentreY); }
    CSize GetViewExtent() const { return CSize(m_nExtentX, m_nExtentY); }
    // Moves the framing (pan, rotation about a pivot); the extent stays.
    void SetViewCentre(CPoint centre);
    // Scales the framing about its centre (zoom, window resize).
    void SetViewExtent(CSize extent);
    // Frames the whole drawing: the drawing's bounds as found (low x, low y,
    // high x, high y), then the framing that shows them.
    void FrameDrawing(const std::array<float, 4>& bounds, CPoint centre, CSize extent);
    const std::array<float, 4>& GetDrawingBounds() const { return m_fBounds; }
    // The view's preset angles (0 .. the view's preset count - 1), or its
    // custom-angles or unknown number.
    int GetViewPreset() const { return m_nViewPreset; }
    void SetViewPreset(int preset) { m_nViewPreset = preset; }
    // The design view's edit mode (EditModes.h).
    int GetEditMode() const { return m_nEditMode; }
    void SetEditMode(int mode) { m_nEditMode = mode; }

    // --- the current run's head ---
    // The focus point (where the next element goes or a new run starts)
    // and the directions the run may grow in from it (port bits, 1 .. 32).
    const C3DPoint& GetFocus() const { return m_ptFocus; }
    std::uint32_t GetAllowedDirections() const { return m_nAllowedDirs; }
    // The head moves to a point with the directions allowed there.
    void MoveHeadTo(const C3DPoint& focus, std::uint32_t allowedDirections);
    // The head's point alone moves (its element moved); the directions stay.
    void SetFocus(const C3DPoint& focus) { m_ptFocus = focus; }
    // The directions alone change (the mode or the head's ports changed).
    void SetAllowedDirections(std::uint32_t allowedDirections) { m_nAllowedDirs = allowedDirections; }
    // Whether the current run's head is an elbow lying straight that waits
    // to be turned (it is left out of saved files and calculations).
    bool HasPendingElement() const { return m_bTempPending != 0; }
    void SetPendingElement(bool pending) { m_bTempPending = pending ? 1 : 0; }

    // --- display and pricing settings kept in the file ---
    // Whether the design view shows the current run alone (the
    // bill-of-materials view shows a started run's tab).
    bool IsSingleRunDisplay() const { return m_bSingleRunDisplay != 0; }
    void SetSingleRunDisplay(bool single) { m_bSingleRunDisplay = single ? 1 : 0; }
    float GetBomPrintScale() const { return m_fBomPrintScale; }
    // The coefficient every sale price is multiplied by.
    float GetGlobalCoef() const { return m_fGlobalCoef; }
    void SetGlobalCoef(float coef) { m_fGlobalCoef = coef; }

    // --- reading and writing ---
    // Whether the run records read are of the wide form: reading a file sets
    // it from the file's version, writing one sets it.
    bool HasWideRecords() const { return m_nWideRecords != 0; }
    void SetWideRecords(bool wide) { m_nWideRecords = wide ? 1 : 0; }
    // While the undo manager writes a snapshot: the pending element is kept
    // in it rather than removed as from a saved file.
    void SetWritingSnapshot(bool writing) { m_nSnapshotMarker = writing ? kSnapshotMarker : 0; }
    // A command of the document waits for a helper program while held (the
    // document cannot be closed then). Holds nest.
    void HoldToolWait(bool hold) { m_nToolWaits += hold ? 1 : -1; }
    // The [Design] Split setting as the document took it when made: the
    // calculation is offered only with it on.
    void SetCalcSetting(bool on) { m_bCalcSetting = on ? 1 : 0; }

private:
    // The display shows the run after a rebuild (all runs, or the current
    // one alone while the single-run display is on outside edit mode 12).
    bool IsShownOnRebuild(const CRun* run) const;
    void MapRunCommands();
    void TurnOrientation(bool forward);
    void StoreDocument(CArchive& ar);
    void LoadDocument(CArchive& ar);
    void LoadBody(CArchive& ar);
    void RejectVersion(std::uint16_t marker, const std::wstring& path);
    std::wstring ProjectNumberPrefix() const;
    void ReprojectBoxes();
    void ProposeProjectNumber();
    // The current run's grid keeps the design view's framing and angles.
    void StoreRunFraming(CRun& run);
    // The pending elbow lying straight of the current run goes; true when it
    // went.
    bool RemovePendingElement();
    // The allowed directions of the current run's head and the modified
    // flag after an element tool.
    void ElementToolDone();
    int InsertAtPick(int x, int y, int (CDev::*insert)(CDevPick&));

    // Declared before the runs: the runs' elements take their boxes out of
    // the scene, their equipment out of the list and their labels out of the
    // list when they go.
    CDocProps m_props;
    CScene3D m_scene;
    int m_nSceneHolds = 0;
    // Goes after the runs and labels, taking its snapshot files with it.
    CUndoManager m_undo;
    std::vector<std::unique_ptr<CLabel>> m_labels;
    std::vector<std::unique_ptr<CEquipmentBox>> m_equipment;
    std::vector<std::unique_ptr<CRun>> m_runs;
    CRun* m_pCurrentRun = nullptr;
    std::wstring m_strNextRunName = L"A";
    std::unique_ptr<CDimension> m_pUnits;
    std::int32_t m_nUnitSystemId = -1;
    std::vector<CPriceLine> m_priceLines;
    std::unique_ptr<CPriceCoefWindow> m_pPriceCoefWindow;
    std::uint16_t m_nDocVersion = kCreatedVersion;

    // The file's view and editing state (StoreDocument and LoadBody keep
    // their order and widths).
    std::int32_t m_nCentreX = 0;
    std::int32_t m_nCentreY = 0;
    std::int32_t m_nExtentX = 8000;
    std::int32_t m_nExtentY = 8000;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    std::int32_t m_nEditMode = 0;
    std::array<float, 4> m_fBounds{-4000.0f, -4000.0f, 4000.0f, 4000.0f};
    C3DPoint m_ptFocus;
    std::uint32_t m_nAllowedDirs = 0;
    std::uint32_t m_bTempPending = 0;
    std::uint32_t m_bSingleRunDisplay = 0;
    float m_fBomPrintScale = 1.0f;
    float m_fGlobalCoef = 1.0f;
    std::uint32_t m_nWideRecords = 0;
    std::int32_t m_nViewPreset = -1;
    // The commands that wait for a helper program now.
    int m_nToolWaits = 0;
    std::uint32_t m_nSnapshotMarker = 0;
    int m_bCalcSetting = 0;
};
