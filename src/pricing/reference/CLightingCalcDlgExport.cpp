// The calculation sheet of the lighting wizard: the values file for the
// spreadsheet print helper, written as the wizard stands (nothing is
// recomputed), and the helper's start.

#include "pricing/reference/CLightingCalcDlg.h"

#include "services/CLanguageUi.h"
#include "app/CProjectInfoDlg.h"
#include "app/CQuillmarApp.h"
#include "app/CSheetPrinter.h"
#include "bom/SheetValueLines.h"
#include "platform/archive/CException.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/LightingSheet.h"

// Without an application object the bare file name remains, which is relative to the current
// directory.
std::wstring CLightingCalcDlg::SheetPath() const
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    return (app ? app->m_strDataDir : std::wstring()) + L"XlGDE.txt";
}

std::wstring CLightingCalcDlg::SheetTemplate() const
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    const std::wstring folder = app ? app->m_strAppDir : std::wstring();
    const std::wstring language = app ? app->LanguageId() : std::wstring(L"044");
    // The zero put in front lets std::stoi accept an empty or non-numeric language, which then
    // gives 0 instead of throwing. "044" becomes "0044", is read as 44 and formatted back to
    // GDE_044.xlsx.
    const std::wstring name = qlm::FormatText(L"GDE_%03d.xlsx", std::stoi(L"0" + language));
    if (std::optional<std::wstring> found = qlm::FindFileNoCase(folder, name))
        return *found;
    // When the English template is not found either, its expected path is still returned, so the
    // caller always has a name to pass on.
    return qlm::FindFileNoCase(folder, L"GDE_044.xlsx").value_or(folder + L"GDE_044.xlsx");
}

bool CLightingCalcDlg::HelperCanStart()
{
    return SheetPrinterCanStart(true);
}

int CLightingCalcDlg::StartSheetPrinter(const std::wstring& workbook, const std::wstring& valuesFile)
{
    return RunSheetPrinter(GetTopLevelParent(), workbook, valuesFile, L"MacroQuillmar", L"", 18, L"");
}

// Collects the values, writes the file and then starts the helper, in that order, since the helper
// is given the file's path. The sheet belongs to page 4, the one page where the export button is
// placed: the ceiling, wall and floor controls read below hold reflectances on page 1 and counts
// only on the result page.
bool CLightingCalcDlg::ExportSheet()
{
    // While an earlier helper still works, or when none can start, nothing
    // is written and the user is told why.
    if (!HelperCanStart())
        return false;
    CLightingSheetValues values;
    if (m_pProps) {
        CProjectInfoDlg info;
        info.m_pProps = m_pProps;
        // The project texts are taken from the members of the information dialog, created for this
        // purpose and destroyed straight after. It needs m_pProps before Create. If creation
        // fails, the project texts keep their initial values and the export goes on.
        if (info.Create(CProjectInfoDlg::IDD, nullptr)) {
            values.m_strNumAff = info.m_strNumAff;
            values.m_strCreator = info.m_strCreator;
            values.m_strCreationDate = info.m_strCreationDate;
            values.m_strName = info.m_strName;
            values.m_strComment = info.m_strComment;
            values.m_strModificationDate = info.m_strModificationDate;
            values.m_strClient = info.m_strClient;
            values.m_strSociete = info.m_strSociete;
            values.m_strAdresse = info.m_strAdresse;
            values.m_strCodePostal = info.m_strCodePostal;
            values.m_strVille = info.m_strVille;
            values.m_strTelephone = info.m_strTelephone;
            values.m_strFax = info.m_strFax;
            info.DestroyWindow();
        }
    }
    if (const CQuillmarApp* app = CQuillmarApp::Get()) {
        static constexpr const wchar_t* kUserKeys[] = {L"Name", L"Dept", L"Phone", L"Fax", L"Email"};
        // The loop follows the size of m_strUser, so that array must not grow beyond the five keys
        // listed here. A setting that is absent gives an empty text.
        for (std::size_t i = 0; i < values.m_strUser.size(); ++i)
            values.m_strUser[i] = app->GetSetting(L"User", kUserKeys[i], L"");
    }
    values.m_nLength = m_room.m_nLength;
    values.m_nWidth = m_room.m_nWidth;
    values.m_nHeight = m_room.m_nHeight;
    values.m_nPlaneHeight = m_room.m_nPlaneHeight;
    values.m_nSuspension = m_room.m_nSuspension;
    values.m_nCeiling = m_room.m_nCeiling;
    values.m_nWall = m_room.m_nWall;
    values.m_nFloor = m_room.m_nFloor;
    values.m_nMaintenance = m_room.m_nMaintenance;
    values.m_nIlluminance = m_nIlluminance;
    values.m_strLuminaire = m_luminaire.m_strName;
    values.m_strClass = m_luminaire.m_strClass;
    values.m_nFlux = m_luminaire.m_nFlux;
    values.m_bInTheWidth = IsDlgButtonChecked(IDC_IN_THE_WIDTH) == BST_CHECKED;
    values.m_dIndex = m_dIndex;
    values.m_dUtilance = m_dUtilance;
    values.m_dSuspension = m_dSuspension;
    values.m_nTotalFlux = m_nTotalFlux;
    // Counts and spacings are copied as the texts on display, so the sheet matches the screen,
    // decimal sign included. The figures around them come from the members.
    values.m_strLuminaires = GetDlgItemText(IDC_CEILING);
    values.m_strRuns = GetDlgItemText(IDC_WALL);
    values.m_strRunSpacing = GetDlgItemText(IDC_RUN_SPACING);
    values.m_strRunWall = GetDlgItemText(IDC_RUN_WALL);
    values.m_strPerRun = GetDlgItemText(IDC_FLOOR);
    values.m_strLightSpacing = GetDlgItemText(IDC_LIGHT_SPACING);
    values.m_strLightWall = GetDlgItemText(IDC_LIGHT_WALL);
    values.m_nAchieved = m_nAchieved;

    std::wstring text;
    for (const CLightingSheetLine& line : LightingSheetLines(values))
        WriteNamedValue(text, line.m_strKey, line.m_strValue, static_cast<wchar_t>(line.m_cKind));
    // These two fixed lines follow the last named value and must stay at the end of the text.
    text += L"-,-,-\r\n0\r\n";
    const std::wstring path = SheetPath();
    try {
        SaveUtf16File(path, text);
    } catch (const CFileException& e) {
        // A full disk has its own message; other file errors share the general one. Returning here
        // keeps the helper from being started on a file that was not saved.
        const UINT prompt = e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
        theLanguageUi.MessageBox(AfxFormatStrings(AfxLoadString(prompt), {path}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A result of 0 means that the helper did not start. The values file has been written by then
    // and is left in place.
    if (StartSheetPrinter(SheetTemplate(), path) != 0)
        return true;
    theLanguageUi.MessageBoxId(CSheetPrinter::kMissingMessage, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
