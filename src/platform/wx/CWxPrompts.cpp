/*
 * Turns the framework's dialog requests into modal wx dialogs and their results back into the
 * framework's values. Flags become wx styles on the way in; button ids, filter indexes, colours
 * and font heights are converted on the way out. Every dialog hangs on the top-level window above
 * the request's owner. In the file, colour, font and folder dialogs an empty optional means that
 * the user did not confirm. No state is kept between calls.
 */
#include "platform/wx/CWxPrompts.h"

#include "platform/base/PathUtil.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/wx/CWxWindowPeer.h"

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/gdicmn.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>

namespace {

// The dialog's parent is the whole top-level window, not the control that asked; without a wx
// window for the owner the dialog has no parent.
wxWindow* Owner(CWnd* owner)
{
    wxWindow* window = CWxWindowPeer::WindowOf(owner);
    return window ? wxGetTopLevelParent(window) : nullptr;
}

// The wx filter: the program's without the closing "||".
wxString Wildcard(const std::wstring& filter)
{
    // Strips closing bars however many there are: "Text|*.txt||" becomes "Text|*.txt".
    std::wstring text = filter;
    while (!text.empty() && text.back() == L'|')
        text.pop_back();
    return wxString(text);
}

} // namespace

// Maps the button set to the nearest wx set, relabels it where wx has no such buttons, and
// translates the pressed id back. The choice of style, the labels and the final switch depend on
// each other and must change together.
int CWxPrompts::MessageBox(const CMessageBoxRequest& request)
{
    const UINT buttons = request.type & MB_TYPEMASK;
    long style = 0;
    switch (buttons) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
        style = wxOK | wxCANCEL;
        break;
    case MB_YESNO:
        style = wxYES_NO;
        break;
    case MB_YESNOCANCEL:
    // Three buttons exist in wx as Yes, No and Cancel, so Abort, Retry and Ignore take these
    // places in that order.
    case MB_ABORTRETRYIGNORE:
        style = wxYES_NO | wxCANCEL;
        break;
    default:
        style = wxOK;
        break;
    }
    switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND:
        style |= wxICON_ERROR;
        break;
    case MB_ICONQUESTION:
        style |= wxICON_QUESTION;
        break;
    case MB_ICONEXCLAMATION:
        style |= wxICON_WARNING;
        break;
    case MB_ICONASTERISK:
        style |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    const UINT defaultButton = request.type & MB_DEFMASK;
    // The default is given by position: the second button is No in the sets with Yes and No,
    // otherwise Cancel. With MB_ABORTRETRYIGNORE the second is thus Retry. A position that the set
    // does not have leaves the first button as the default.
    if (defaultButton == MB_DEFBUTTON2) {
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL || buttons == MB_ABORTRETRYIGNORE)
            style |= wxNO_DEFAULT;
        else if (buttons == MB_OKCANCEL || buttons == MB_RETRYCANCEL)
            style |= wxCANCEL_DEFAULT;
    } else if (defaultButton == MB_DEFBUTTON3 && (buttons == MB_YESNOCANCEL || buttons == MB_ABORTRETRYIGNORE)) {
        style |= wxCANCEL_DEFAULT;
    }
    wxMessageDialog dialog(Owner(request.owner), wxString(request.text), wxString(request.caption), style);
    if (buttons == MB_RETRYCANCEL)
        dialog.SetOKCancelLabels(wxT("&Retry"), wxT("Cancel"));
    else if (buttons == MB_ABORTRETRYIGNORE)
        dialog.SetYesNoCancelLabels(wxT("&Abort"), wxT("&Retry"), wxT("&Ignore"));
    switch (dialog.ShowModal()) {
    case wxID_OK:
        return buttons == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES:
        return buttons == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO:
        return buttons == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    case wxID_CANCEL:
        if (buttons == MB_ABORTRETRYIGNORE)
            return IDIGNORE;
        // A box with just an OK button has no cancel answer, so closing it reports IDOK.
        return buttons == MB_OK ? IDOK : IDCANCEL;
    default:
        return IDCANCEL;
    }
}

std::optional<CFileDialogAnswer> CWxPrompts::GetFileName(const CFileDialogRequest& request)
{
    long style = request.open ? wxFD_OPEN : wxFD_SAVE;
    if (request.open && (request.flags & OFN_FILEMUSTEXIST))
        style |= wxFD_FILE_MUST_EXIST;
    if (!request.open && (request.flags & OFN_OVERWRITEPROMPT))
        style |= wxFD_OVERWRITE_PROMPT;
    std::wstring folder = request.initialDir;
    std::wstring name = request.fileName;
    // The proposed name may carry a path. The dialog takes folder and name apart, and an explicit
    // initialDir wins over the folder in the name.
    if (qlm::FileNamePart(name) != name) {
        if (folder.empty())
            folder = qlm::FolderPart(name);
        name = qlm::FileNamePart(name);
    }
    wxFileDialog dialog(Owner(request.owner), wxString(request.title), wxString(folder), wxString(name),
                        request.filter.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : Wildcard(request.filter),
                        style);
    // The request counts filters from 1 and wx from 0: 2 selects index 1 and is reported as 2
    // again below. A value of 0 leaves the dialog's own choice.
    if (request.filterIndex > 0)
        dialog.SetFilterIndex(request.filterIndex - 1);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    CFileDialogAnswer answer;
    answer.path = CFileDialog::AddDefaultExtension(dialog.GetPath().ToStdWstring(), request.defaultExt);
    answer.filterIndex = dialog.GetFilterIndex() + 1;
    return answer;
}

std::optional<COLORREF> CWxPrompts::ChooseColor(const CColorDialogRequest& request)
{
    wxColourData data;
    data.SetChooseFull((request.flags & CC_FULLOPEN) != 0);
    data.SetColour(wxColour(static_cast<unsigned char>(GetRValue(request.initial)),
                            static_cast<unsigned char>(GetGValue(request.initial)),
                            static_cast<unsigned char>(GetBValue(request.initial))));
    wxColourDialog dialog(Owner(request.owner), &data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    const wxColour colour = dialog.GetColourData().GetColour();
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

// Converts the LOGFONT to a wx font, lets the user choose, and writes the choice back over a copy
// of the request's LOGFONT. Heights pass through points at the display's resolution, the same dpi
// both ways, so an unchanged font keeps its height apart from rounding.
std::optional<CFontDialogAnswer> CWxPrompts::ChooseFont(const CFontDialogRequest& request)
{
    // At least 1, because the height is divided by it.
    const int dpi = std::max(wxGetDisplayPPI().y, 1);
    const LOGFONT& lf = request.font;
    const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // Either sign of lfHeight is taken as the same size: -16 at 96 dpi is 16 * 72 / 96 = 12
    // points. A height of 0 gives 9 points.
    wxFontInfo info(height > 0 ? static_cast<double>(height) * 72.0 / dpi : 9.0);
    info.FaceName(wxString(lf.FaceName()))
        .Italic(lf.lfItalic != 0)
        .Underlined(lf.lfUnderline != 0)
        .Strikethrough(lf.lfStrikeOut != 0);
    wxFont font(info);
    // A weight of 0 names no weight, so the font keeps the one it was created with.
    if (lf.lfWeight > 0)
        font.SetNumericWeight(lf.lfWeight);
    wxFontData data;
    data.SetInitialFont(font);
    data.EnableEffects((request.flags & CF_EFFECTS) != 0);
    data.SetColour(wxColour(static_cast<unsigned char>(GetRValue(request.color)),
                            static_cast<unsigned char>(GetGValue(request.color)),
                            static_cast<unsigned char>(GetBValue(request.color))));
    wxFontDialog dialog(Owner(request.owner), data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    const wxFontData& chosen = dialog.GetFontData();
    const wxFont result = chosen.GetChosenFont();
    CFontDialogAnswer answer;
    // Starting from the request keeps the LOGFONT fields that are not set below.
    answer.font = lf;
    answer.font.SetFaceName(result.GetFaceName().ToStdWstring());
    const double points = result.GetFractionalPointSize();
    // The result is stored as a negative height: 12 points at 96 dpi give -16.
    answer.font.lfHeight = -static_cast<std::int32_t>(std::lround(points * dpi / 72.0));
    answer.font.lfWeight = result.GetNumericWeight();
    // A slanted style counts as italic too.
    answer.font.lfItalic = result.GetStyle() == wxFONTSTYLE_NORMAL ? 0 : 1;
    answer.font.lfUnderline = result.GetUnderlined() ? 1 : 0;
    answer.font.lfStrikeOut = result.GetStrikethrough() ? 1 : 0;
    // In tenths of a point: 12 points are 120.
    answer.pointSize = static_cast<int>(std::lround(points * 10.0));
    const wxColour colour = chosen.GetColour();
    answer.color = RGB(colour.Red(), colour.Green(), colour.Blue());
    // GTK's font dialog offers no colour: with effects the colour dialog
    // follows, on the request's colour; cancelling it keeps that colour.
    if (request.flags & CF_EFFECTS) {
        CColorDialogRequest colourRequest;
        colourRequest.initial = request.color;
        colourRequest.owner = request.owner;
        answer.color = ChooseColor(colourRequest).value_or(request.color);
    }
    return answer;
}

std::optional<std::wstring> CWxPrompts::BrowseForFolder(const CFolderDialogRequest& request)
{
    wxDirDialog dialog(Owner(request.owner), wxString(request.title), wxString(request.initialPath),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath().ToStdWstring();
}
