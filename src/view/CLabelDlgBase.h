#pragma once
// What the three label dialogs share: the kept font (its height the size in
// points), text colour and background colour, the font and background
// buttons, the delete button (result 3 after the question) and the "save as
// default" question. Each dialog works on its label directly and changes it
// only on OK.

#include "platform/framework/CDialog.h"
#include "platform/framework/CFont.h"
#include "platform/core/LogFont.h"

class CLabelEx;

class CLabelDlgBase : public CDialog {
public:
    static constexpr int IDC_FONT = 1032;
    static constexpr int IDC_OPAQUE = 1035;
    static constexpr int IDC_BACKGROUND = 1045;
    static constexpr int IDC_DELETE = 1046;
    static constexpr int IDC_DEFAULT = 1307;
    // The dialog's results besides OK and Cancel.
    static constexpr int kDeleted = 3;
    static constexpr UINT kDeleteQuestion = 31464;
    static constexpr UINT kDefaultQuestion = 31105;

    CLabelDlgBase(UINT templateId, CLabelEx& label, CWnd* parent);

    LOGFONT m_lfFont;
    COLORREF m_clrText = 0;
    COLORREF m_clrBack = 0xFFFFFF;

protected:
    bool OnInitDialog() override;
    // The font dialog on the kept font and colour; true when one was chosen.
    bool ChooseFont();
    // Called after a font was chosen.
    virtual void OnFontChosen() {}
    // Called after a background colour was chosen.
    virtual void OnBackgroundChosen() {}
    void ChooseBackground();
    void OnDelete();
    // Asks whether to store the values as the defaults.
    bool ConfirmDefault();
    // Binds the label to the sheet shown (the current run's, when the
    // bill-of-materials view shows a run's sheet) or unbinds it.
    void ApplyBound(bool bound);
    // Disables the font button when the language has its own font.
    void UseLanguageFont();

    CLabelEx& m_label;
};
