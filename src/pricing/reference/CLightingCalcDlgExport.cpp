// The calculation sheet of the lighting wizard: the values file for the
// spreadsheet print helper, written as the wizard stands (nothing is
// recomputed), and the helper's start.

#include "pricing/reference/CLightingCalcDlg.h"

#include "app/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "app/CSheetPrinter.h"
#include "document/CProjectInfoDlg.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Utf16.h"
#include "platform/archive/CFile.h"
#include "platform/framework/CSafeSave.h"
#include "platform/framework/FrameworkText.h"
#include "pricing/reference/LightingSheet.h"


namespace {

// "NAME","@","VALUE" and the other line forms of the values file.
std::wstring NamedValueLine(const CLightingSheetLine& line)
{
    const std::wstring name = L"\"" + line.m_strKey + L"\"";
    switch (line.m_cKind) {
    case '@':
        return name + L",\"@\",\"" + line.m_strValue + L"\"\r\n";
    case 'N':
    case 'B':
        return name + L",\"\"," + line.m_strValue + L"\r\n";
    default:
        return name + L",\"\",\"" + line.m_strValue + L"\"\r\n";
    }
}

} // namespace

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
    const std::wstring name = qlm::FormatText(L"GDE_%03d.xlsx", std::stoi(L"0" + language));
    if (std::optional<std::wstring> found = qlm::FindFileNoCase(folder, name))
        return *found;
    return qlm::FindFileNoCase(folder, L"GDE_044.xlsx").value_or(folder + L"GDE_044.xlsx");
}

int CLightingCalcDlg::StartSheetPrinter(const std::wstring& workbook, const std::wstring& valuesFile)
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    const std::wstring password = app ? app->GetSetting(L"Database", L"SheetPassword", L"") : std::wstring();
    return RunSheetPrinter(GetTopLevelParent(), workbook, valuesFile, L"MacroQuillmar", password, 18, L"");
}

bool CLightingCalcDlg::ExportSheet()
{
    CLightingSheetValues values;
    if (m_pProps) {
        CProjectInfoDlg info;
        info.m_pProps = m_pProps;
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
    values.m_strLuminaires = GetDlgItemText(IDC_CEILING);
    values.m_strRuns = GetDlgItemText(IDC_WALL);
    values.m_strRunSpacing = GetDlgItemText(IDC_RUN_SPACING);
    values.m_strRunWall = GetDlgItemText(IDC_RUN_WALL);
    values.m_strPerRun = GetDlgItemText(IDC_FLOOR);
    values.m_strLightSpacing = GetDlgItemText(IDC_LIGHT_SPACING);
    values.m_strLightWall = GetDlgItemText(IDC_LIGHT_WALL);
    values.m_nAchieved = m_nAchieved;

    std::wstring text(1, wchar_t(0xFEFF));
    for (const CLightingSheetLine& line : LightingSheetLines(values))
        text += NamedValueLine(line);
    text += L"-,-,-\r\n0\r\n";
    const std::wstring path = SheetPath();
    const std::string bytes = qlm::EncodeUtf16LE(text, false);
    try {
        CSafeSave target(path);
        CFile file;
        CFileException error;
        if (!file.Open(target.GetTempPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error))
            throw error;
        try {
            file.Write(bytes.data(), bytes.size());
            file.Close();
        } catch (const CFileException&) {
            file.Abort();
            throw;
        }
        target.Commit();
    } catch (const CFileException& e) {
        const UINT prompt = e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
        theLanguageUi.MessageBox(AfxFormatStrings(AfxLoadString(prompt), {path}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return StartSheetPrinter(SheetTemplate(), path) != 0;
}
