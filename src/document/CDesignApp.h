#pragma once
// What the design document and its runs take from the application object:
// settings, the catalogue lists read at start, the user's name, the
// packaging switch, the idle-update flag, today's date and the program's
// data folder. The program's application object implements it; Get() finds
// it through the framework's current application, and the document classes
// fall back to plain defaults (no settings, no catalogue lists, no undo
// snapshots) when there is none.

#include "document/CSettingsAccess.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CCalcRemarkList;
class CDesignViewLink;
class CPavinDoc;
class CPriceCoefWindow;
struct CDeviceEntry;
struct CDimUnitEntry;
namespace qlm {
class CDbfContext;
}

struct CRangeEntry;

class CDesignApp : public CSettingsAccess {
public:
    // The unit systems of "dims.dbf", in table order.
    virtual std::span<const CDimUnitEntry> GetUnitEntries() const = 0;
    // The element kinds of "devices.dbf", in table order.
    virtual std::span<const CDeviceEntry> GetDeviceEntries() const = 0;
    // Whether a catalogue code names an installed busway range.
    virtual bool IsRangeInstalled(std::wstring_view catalog) const = 0;
    // [User] Name as read at start.
    virtual std::wstring GetUserName() const = 0;
    // [Database] Packaging as read at start.
    virtual bool GetPackaging() const = 0;
    // Today's date in the user's short date form.
    virtual std::wstring GetShortDate() const = 0;
    // Asks for the idle-time refresh of the command states.
    virtual void SetIdleUpdate() = 0;
    // The program's folder in the user's application data ("QLM77/"),
    // ending with '/': the undo snapshots go there.
    virtual std::wstring GetDataDir() const = 0;
    // The display colour of element colour kind 0 to 14 ([Colors]: 0 to 3
    // Straight1 to Straight4, 5 Ending, 6 Special, 7 PassThrough, 9
    // UserJoint, 10 UnKnown, 11 Tapoff, 12 SystemJoint, 13 FireBarrier ...);
    // 0 for an application without colours.
    virtual std::uint32_t GetElementColor(int /*kind*/) const { return 0; }
    // [Design] RealJoint (joints drawn at their catalogue length), JointDebord
    // (a joint's margin around its housing) and BoxDebord (a special
    // element's margin), as the program holds them; 0 by default.
    virtual int GetRealJoint() const { return 0; }
    virtual int GetJointDebord() const { return 0; }
    virtual int GetBoxDebord() const { return 0; }

    // The installed busway ranges of "catalog.dbf" (code and label), in
    // table order; none by default.
    virtual std::span<const CRangeEntry> GetRangeEntries() const { return {}; }
    // The factors by which the program's own windows grow with the screen;
    // 1 by default.
    virtual float GetScreenScaleX() const { return 1.0f; }
    virtual float GetScreenScaleY() const { return 1.0f; }

    // What the range classes read their catalogue tables with: the database
    // engine's context they open them in (none: no range table is read), the
    // file of a range table named by catalogue code and suffix
    // ("JTA_SPLITENGINE"), and the language text whose number a table holds
    // (empty when there is none).
    virtual qlm::CDbfContext* GetDbfContext() { return nullptr; }
    virtual std::wstring GetRangeTablePath(std::wstring_view name) const { return std::wstring(name); }
    virtual std::wstring GetLanguageText(std::wstring_view /*number*/) { return {}; }

    // The "show calculation errors" switch of the design menu; off for an
    // application without it.
    virtual bool ShowsCalcErrors() const { return false; }
    // Shows the calculation-errors dialog modally with the remarks (from
    // remark `index`) for the design view (null when the document has none):
    // 1 when it was closed, 2 when the user changed lengths and asks for
    // another calculation. An application without windows answers 1.
    virtual int ShowCalcErrorsDialog(const CCalcRemarkList& /*remarks*/, int /*index*/, CDesignViewLink* /*view*/)
    {
        return 1;
    }
    // Runs the project information dialog on the document modally; nothing
    // for an application without windows.
    virtual void EditProjectInfo(CPavinDoc& /*doc*/) {}
    // Makes the price coefficient popup of the document (not yet shown);
    // null for an application without windows.
    virtual std::unique_ptr<CPriceCoefWindow> MakePriceCoefWindow(CPavinDoc& doc);

    // Pane 0 of the main frame's status bar shows string-table entry `id`
    // at once (a long operation follows); nothing for an application without
    // windows.
    virtual void ShowStatusString(unsigned /*id*/) {}
    // The wait cursor of a long operation (calls nest); nothing for an
    // application without windows.
    virtual void SetWaitCursor(bool /*on*/) {}
    // The warning beep of a refused action; nothing for an application
    // without windows.
    virtual void Beep() {}
    // How many documents the program has open (of its first document
    // template); none for an application without documents.
    virtual int GetOpenDocumentCount() { return 0; }
    // Asks whether to save a modified document before it closes: `prompt`
    // with Yes, No and Cancel and a warning icon, over the program's main
    // window and titled with its name (the base: over no window, untitled).
    // IDYES, IDNO or IDCANCEL.
    virtual int AskToSaveChanges(const std::wstring& prompt);
    // The article folder ([Database] PartnumPath), ending with '/'; where
    // "ARTICLE.DBU" is. Empty for an application without one.
    virtual std::wstring GetArticleDir() const { return {}; }

    // Shows a message with an OK button; nothing for an application without
    // windows.
    virtual void ShowMessage(const std::wstring& /*text*/) {}
    // The same as a warning.
    virtual void ShowWarning(const std::wstring& /*text*/) {}

    // Whether a helper program the program started still works (the
    // commands that start one stay disabled meanwhile); never for an
    // application without helpers.
    virtual bool IsHelperRunning() const { return false; }
    // The date and the money of the current price list; false for an
    // application without price lists.
    virtual bool GetPriceListBase(std::wstring& /*date*/, std::wstring& /*money*/) { return false; }
    // The user's documents folder, where file dialogs start for a document
    // without a folder; empty by default.
    virtual std::wstring GetDocumentsDir() const { return {}; }
    // [Design] AffBW: exports draw the view in black and white.
    virtual bool ExportsInBlackAndWhite() const { return false; }

    // The current application's design services; null when the current
    // application has none (or there is no application). Called as often as
    // an element is sized or coloured, so the answer for the current
    // application is remembered (see the source).
    static CDesignApp* Get();

protected:
    // Both forget the remembered answer of Get(): an application made where
    // a dead one was must never be answered with the dead one's services.
    CDesignApp();
    ~CDesignApp();
};
