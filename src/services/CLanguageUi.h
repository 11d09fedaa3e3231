#pragma once
// The language object (one per process: theLanguageUi). When the language
// file names a character set that the system's own user-interface font does
// not serve, it keeps a font for that script, and messages and input boxes
// are shown in the program's own box (dialog 277) instead of
// the system's. It also puts the arguments of a message into its
// placeholders "%1" to "%4". Every part of the program shows its messages
// through it.

#include "platform/base/TextFormat.h"
#include "platform/core/LogFont.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CFontFinder;
class CMessageDialogRunner;
struct CMessageDialogRequest;
class CShellMessageBoxes;
class CWnd;

// A font of the language object: face, size in points, weight, character set.
struct CLanguageFont {
    std::wstring faceName;
    int pointSize = 8;
    int weight = 400;
    int charSet = 1;
    friend bool operator==(const CLanguageFont&, const CLanguageFont&) = default;
};

class CLanguageUi {
public:
    static constexpr std::size_t kMenuSlots = 150;

    // systemCodePage: the code page of the system's own texts (0: the
    // program's ANSI page); finder: the font search (null: fontconfig).
    explicit CLanguageUi(int systemCodePage = 0, std::unique_ptr<CFontFinder> finder = nullptr);
    ~CLanguageUi();
    CLanguageUi(const CLanguageUi&) = delete;
    CLanguageUi& operator=(const CLanguageUi&) = delete;

    // Finds an 8-point font of the character set. With keep it becomes the
    // language font: m_nCharSet is set and, unless the system's font already
    // serves the set, the normal and bold fonts are described and the object
    // turns active. Returns the font found, or null when no font has the
    // script.
    const CLanguageFont* CreateCharsetFont(int charSet, bool keep);

    // The language font as a font description (8 points on a 96-dpi
    // screen); its bold face for captions.
    static LOGFONT MakeLogFont(const CLanguageFont& font);
    // The description of the font windows take (null while inactive); the
    // shell makes the windows' font from it (app/LanguageWindows.h).
    const LOGFONT* GetWindowFont() const { return m_windowFont ? &*m_windowFont : nullptr; }

    // Keeps the text of a menu item in its slot, for GetMenuItemText; a slot
    // from kMenuSlots on keeps nothing. The shell walks the menus and gives
    // each item its slot (MakeMenuOwnerDrawn in app/LanguageWindows.h).
    void KeepMenuText(std::size_t slot, const std::wstring& text);

    // The text kept in an owner-drawn menu item's slot (itemData & 0xFF).
    // Returns itemData & 0x10000 (the item lies in a drop-down menu), or -1
    // leaving text alone when the slot is out of range.
    int GetMenuItemText(std::wstring& text, std::uintptr_t itemData) const;

    // Puts the arguments into the placeholders "%1" .. "%4" of text: one
    // argument per letter of kinds ('c' a character, 'd' a signed and 'u' an
    // unsigned integer, 's' a text); a missing argument or another letter
    // gives an empty value. Every occurrence of a placeholder is replaced,
    // the placeholders in the order 1 to 4 over the text as it then stands.
    using Arg = std::optional<qlm::FormatArg>;
    static void FormatMessage(std::wstring& text, std::string_view kinds, const Arg& a1 = {}, const Arg& a2 = {},
                              const Arg& a3 = {}, const Arg& a4 = {});
    static void FormatMessageD(std::wstring& text, int d1);
    static void FormatMessageDD(std::wstring& text, int d1, int d2);
    static void FormatMessageS(std::wstring& text, std::wstring_view s1);
    static void FormatMessageSS(std::wstring& text, std::wstring_view s1, std::wstring_view s2);
    static void FormatMessageSSS(std::wstring& text, std::wstring_view s1, std::wstring_view s2,
                                 std::wstring_view s3);

    // Message boxes; each returns the button pressed: IDOK, IDCANCEL, IDYES
    // or IDNO. Active: the program's own box with the application's name (or
    // the given caption); inactive: the framework's message box, which the
    // shell shows (SetShellMessageBoxes).
    int MessageBoxId(UINT stringId, UINT type);
    int MessageBox(const std::wstring& text, UINT type);
    int WndMessageBox(CWnd* window, const std::wstring& text, const std::wstring& caption, UINT type);
    int ShowMessageDlg(const std::wstring& text, const std::wstring& caption, UINT type);
    // Asks for a text in the program's own box, active or not (OK and
    // Cancel, question icon). text holds the starting text and receives the
    // box's text afterwards, whatever the result: the typed text after OK,
    // the starting text after Cancel. A null caption is the application's name.
    int InputBox(std::wstring& text, const std::wstring& prompt, const wchar_t* caption = nullptr);

    // Where the program's own box (dialog 277) is run; the window host sets
    // it, tests set a scripted one. Without one, a message goes to the
    // framework's message box and an input box is cancelled.
    void SetMessageDialogRunner(CMessageDialogRunner* runner) { m_pRunner = runner; }
    // Where the application's name and the framework's message box come
    // from; the shell sets it. Without one the name is empty and a message
    // goes straight to the host's message box.
    void SetShellMessageBoxes(CShellMessageBoxes* boxes) { m_pShellBoxes = boxes; }

    int m_nCharSet = 0;
    bool m_bActive = false;
    CLanguageFont m_font;
    bool m_bHasBoldFont = false;
    CLanguageFont m_fontBold;
    std::array<std::wstring, kMenuSlots> m_strMenuTexts;

private:
    int RunDialog(CMessageDialogRequest& request);
    int FrameworkMessageBox(const std::wstring& text, UINT type, UINT helpId);
    std::wstring AppName() const;

    int m_nSystemCodePage;
    std::unique_ptr<CFontFinder> m_pFinder;
    CLanguageFont m_found; // the record CreateCharsetFont fills
    CMessageDialogRunner* m_pRunner = nullptr;
    CShellMessageBoxes* m_pShellBoxes = nullptr;
    std::optional<LOGFONT> m_windowFont;
};

extern CLanguageUi theLanguageUi;
