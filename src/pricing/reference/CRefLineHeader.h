#pragma once
// The header of the reference form's line page: the title over the results
// area, the rating, conductor, arrangement and variant lists, the length,
// number and extra fields, refilled from the edited line and kept in step
// with each other as the user changes them, and the state of the header's
// "Next" button.
//
// The form owns the header and hands it the form window whose controls it
// fills and the form's model, whose edited line (m_nCurLine) it shows. The
// form locks and unlocks the header (CRefDlg::LockHeader) and reads the
// lists' choices through ListData.

#include "platform/framework/CWnd.h"

#include <string>
#include <vector>

class CRefFormModel;
class CRefLine;
struct CRefListEntry;

class CRefLineHeader {
public:
    CRefLineHeader(CWnd& form, CRefFormModel& model) : m_form(form), m_model(model) {}

    // Mode -1 hides the title, 3 shows the "choose" title, 2 sets the title
    // only, 0 fills the header for editing (false when the line's rating,
    // conductor code or arrangement is no longer offered), 1 for viewing.
    bool Show(int mode);
    // Fills the arrangement list (keep: from the lists' current choices,
    // keeping the selection); returns the default arrangement.
    int FillArrangements(bool keep);
    // Enables "Next" when the length, the number and (for a line of
    // sections) the sections are given.
    void UpdateOK();
    // The data of a list's chosen entry; fallback without a choice.
    int ListData(int id, int fallback) const;

    // The handlers of the fields' and lists' changes.
    void OnLengthChange();
    void OnConductorsChange();
    void OnVariantListChange();
    void OnArrangementChange();

    // Whether the sections of a JDP line of sections have been given.
    bool SectionsDone() const { return m_bSectionsDone; }
    void SetSectionsDone(bool done) { m_bSectionsDone = done; }
    // Whether the kind's options offer two variants or more (the last
    // filling of the header says).
    bool OffersSeveralVariants() const { return m_bMultiVariant; }

private:
    CRefLine& Line();
    const CRefLine& Line() const;
    std::wstring Title() const;
    void AdjustRatingTexts();
    void FillList(int id, const std::vector<CRefListEntry>& entries, int selection);
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);

    CWnd& m_form;
    CRefFormModel& m_model;
    bool m_bSectionsDone = false;
    bool m_bMultiVariant = false;
    bool m_bHeaderInconsistent = false;
    bool m_bInLengthChange = false;
};
