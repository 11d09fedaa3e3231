/*
 * Chooses between the program's own box and the framework's for each message, keeps the font on
 * which that choice rests, and fills in message placeholders. CreateCharsetFont with keep sets
 * m_bActive; while it is true the message methods build a request for RunDialog, otherwise they go
 * to the shell's boxes or to the dialog host. InputBox goes through RunDialog in both states. The
 * runner and the shell's boxes are held as plain pointers and not owned here, so they must live as
 * long as messages can be shown.
 */
#include "services/CLanguageUi.h"

#include "services/CFontFinder.h"
#include "services/CMessageDialogRunner.h"
#include "services/CShellMessageBoxes.h"
#include "services/LanguageCharSet.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/core/CDialogServices.h"
#include "platform/core/CHostCore.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"

CLanguageUi theLanguageUi;

namespace {

// The number of the program's ANSI code page ("CP1252" is 1252).
int AnsiCodePage()
{
    const std::string& name = qlm::CCodePage::Ansi().Name();
    std::size_t digits = name.find_first_of("0123456789");
    // A name without digits gives 0, which stands for an unknown page.
    return digits == std::string::npos ? 0 : static_cast<int>(qlm::ParseLongPrefix(name.substr(digits)));
}

} // namespace

CLanguageUi::CLanguageUi(int systemCodePage, std::unique_ptr<CFontFinder> finder)
    : m_nSystemCodePage(systemCodePage), m_pFinder(std::move(finder))
{
    if (!m_pFinder)
        m_pFinder = std::make_unique<CFontFinder>();
}

CLanguageUi::~CLanguageUi() = default;

LOGFONT CLanguageUi::MakeLogFont(const CLanguageFont& font)
{
    constexpr int kScreenPixelsPerInch = 96;
    constexpr std::uint8_t kProofQuality = 2;
    LOGFONT made;
    // Points become pixels, with 36, half of 72, added to round to the nearest: 8 points give
    // -(768 + 36) / 72 = -11. The minus sign asks for a character height; a positive lfHeight
    // would mean the height of the whole cell.
    made.lfHeight = -(font.pointSize * kScreenPixelsPerInch + 36) / 72;
    made.lfWeight = font.weight;
    made.lfCharSet = static_cast<std::uint8_t>(font.charSet);
    made.lfQuality = kProofQuality;
    made.lfPitchAndFamily = static_cast<std::uint8_t>(FF_SWISS | DEFAULT_PITCH);
    made.SetFaceName(font.faceName);
    return made;
}

const CLanguageFont* CLanguageUi::CreateCharsetFont(int charSet, bool keep)
{
    const int systemCodePage = m_nSystemCodePage ? m_nSystemCodePage : AnsiCodePage();
    // Compares character sets, not code pages, so a system page that maps to the wanted set counts
    // as serving it.
    const bool systemServes = LanguageCharSet::FromCodePage(systemCodePage) == charSet;
    std::optional<std::wstring> face;
    // The names are tried in order of preference and the first face that the finder returns for
    // the script ends the search.
    for (const wchar_t* wanted : {L"MS Sans Serif", L"Arial", L""}) {
        face = m_pFinder->FindFace(wanted, LanguageCharSet::Language(charSet));
        if (face)
            break;
    }
    // The result points at m_found, so a later successful search changes what an earlier caller's
    // pointer shows, even without keep. A failed search leaves the record as it was.
    if (face)
        m_found = CLanguageFont{*face, 8, 400, charSet};
    if (keep) {
        m_nCharSet = charSet;
        // Everything kept is cleared before the decision, so a failed search or a set served by
        // the system leaves the object inactive with default fonts, although m_nCharSet already
        // holds the new set.
        m_font = m_fontBold = CLanguageFont{};
        m_bActive = m_bHasBoldFont = false;
        if (face && !systemServes) {
            m_font = m_found;
            m_bActive = true;
            m_fontBold = m_found;
            m_fontBold.weight = 700;
            m_bHasBoldFont = true;
        }
        // The window font is rebuilt from the same decision, so GetWindowFont gives a description
        // exactly when this call has made the object active.
        m_windowFont.reset();
        if (m_bActive)
            m_windowFont = MakeLogFont(m_font);
    }
    return face ? &m_found : nullptr;
}

void CLanguageUi::KeepMenuText(std::size_t slot, const std::wstring& text)
{
    if (slot < kMenuSlots)
        m_strMenuTexts[slot] = text;
}

int CLanguageUi::GetMenuItemText(std::wstring& text, std::uintptr_t itemData) const
{
    // The low byte can reach 255 but there are only kMenuSlots slots, hence the check below. Item
    // data 0x10005 reads slot 5 and returns 0x10000; 0x100C8 means slot 200 and returns -1.
    const std::size_t slot = itemData & 0xFF;
    if (slot >= kMenuSlots)
        return -1;
    text = m_strMenuTexts[slot];
    return static_cast<int>(itemData & 0x10000);
}

void CLanguageUi::FormatMessage(std::wstring& text, std::string_view kinds, const Arg& a1, const Arg& a2,
                                const Arg& a3, const Arg& a4)
{
    const Arg* args[] = {&a1, &a2, &a3, &a4};
    // Letters after the fourth are ignored, and placeholders beyond the last letter stay in the
    // text as they are.
    const std::size_t count = std::min<std::size_t>(kinds.size(), 4);
    for (std::size_t i = 0; i < count; ++i) {
        std::wstring value;
        const wchar_t* format = nullptr;
        switch (kinds[i]) {
        case 'c': format = L"%c"; break;
        case 'd': format = L"%d"; break;
        case 's': format = L"%s"; break;
        case 'u': format = L"%u"; break;
        default: break;
        }
        // The first star tests whether the argument is present, the two stars below take its
        // value. With no argument or no known letter the value stays empty, so the placeholder is
        // still removed.
        if (format && *args[i])
            value = qlm::FormatTextV(format, {**args[i]});
        const std::wstring placeholder = L"%" + std::to_wstring(i + 1);
        // Each pass searches the result of the one before. With kinds "ss" and the arguments "A%2"
        // and "B", the text "%1" becomes "A%2" and then "AB".
        qlm::ReplaceAll(text, placeholder, value);
    }
}

void CLanguageUi::FormatMessageD(std::wstring& text, int d1)
{
    FormatMessage(text, "d", d1);
}

void CLanguageUi::FormatMessageDD(std::wstring& text, int d1, int d2)
{
    FormatMessage(text, "dd", d1, d2);
}

void CLanguageUi::FormatMessageS(std::wstring& text, std::wstring_view s1)
{
    FormatMessage(text, "s", s1);
}

void CLanguageUi::FormatMessageSS(std::wstring& text, std::wstring_view s1, std::wstring_view s2)
{
    FormatMessage(text, "ss", s1, s2);
}

void CLanguageUi::FormatMessageSSS(std::wstring& text, std::wstring_view s1, std::wstring_view s2,
                                   std::wstring_view s3)
{
    FormatMessage(text, "sss", s1, s2, s3);
}

std::wstring CLanguageUi::AppName() const
{
    return m_pShellBoxes ? m_pShellBoxes->AppName() : std::wstring();
}

int CLanguageUi::FrameworkMessageBox(const std::wstring& text, UINT type, UINT helpId)
{
    // The shell's box comes first; the host's request below is the fallback and carries no
    // caption.
    if (m_pShellBoxes)
        return m_pShellBoxes->MessageBox(text, type, helpId);
    CMessageBoxRequest request;
    request.text = text;
    request.type = type;
    request.helpId = helpId;
    return AfxGetHostDialogs().MessageBox(request);
}

int CLanguageUi::MessageBoxId(UINT stringId, UINT type)
{
    if (m_bActive)
        return ShowMessageDlg(AfxLoadString(stringId), AppName(), type);
    // The string's number is the help context, as the framework gives it.
    return FrameworkMessageBox(AfxLoadString(stringId), type, stringId);
}

int CLanguageUi::MessageBox(const std::wstring& text, UINT type)
{
    if (m_bActive)
        return ShowMessageDlg(text, AppName(), type);
    return FrameworkMessageBox(text, type, 0);
}

int CLanguageUi::WndMessageBox(CWnd* window, const std::wstring& text, const std::wstring& caption, UINT type)
{
    if (m_bActive)
        return ShowMessageDlg(text, caption, type);
    // This goes to the host directly because the shell's MessageBox takes neither a caption nor an
    // owner. The owner is used only here: the request for the program's own box has no field for
    // it.
    CMessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.type = type;
    request.owner = window;
    return AfxGetHostDialogs().MessageBox(request);
}

int CLanguageUi::ShowMessageDlg(const std::wstring& text, const std::wstring& caption, UINT type)
{
    // The empty edit text marks this as a message box for RunDialog and the runner.
    CMessageDialogRequest request{text, caption, L"", type};
    return RunDialog(request);
}

int CLanguageUi::InputBox(std::wstring& text, const std::wstring& prompt, const wchar_t* caption)
{
    // An empty starting text is sent as one blank, since an empty edit would turn the request into
    // a message box.
    CMessageDialogRequest request{prompt, caption ? std::wstring(caption) : AppName(), text.empty() ? L" " : text,
                                  MB_OKCANCEL | MB_ICONQUESTION};
    const int result = RunDialog(request);
    // Copied back for every result, so callers must look at the returned button before they treat
    // text as a new entry.
    text = request.edit;
    return result;
}

// Hands the request to the runner, which may change request.edit. Without a runner the edit text
// tells the two kinds apart: an input box is cancelled, a message is passed on to the host's box.
int CLanguageUi::RunDialog(CMessageDialogRequest& request)
{
    if (m_pRunner)
        return m_pRunner->Run(request);
    if (!request.edit.empty()) {
        // No box to type into: the input is cancelled with its starting text.
        if (request.edit == L" ")
            request.edit.clear();
        return IDCANCEL;
    }
    CMessageBoxRequest box;
    box.text = request.text;
    box.caption = request.caption;
    box.type = request.type;
    return AfxGetHostDialogs().MessageBox(box);
}
