#pragma once
// The values of the lighting calculation sheet ("XlGDE.txt"): the project
// block, the room, the luminaire and the result, in the order and with the
// type letters the sheet's template reads them. Pure: the wizard gathers the
// values, the export writes the lines.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CLightingSheetValues {
    // The project information as its dialog shows it.
    std::wstring m_strNumAff, m_strCreator, m_strCreationDate, m_strName, m_strComment, m_strModificationDate,
        m_strClient, m_strSociete, m_strAdresse, m_strCodePostal, m_strVille, m_strTelephone, m_strFax;
    // Settings [User] Name, Dept, Phone, Fax, Email.
    std::array<std::wstring, 5> m_strUser;
    // The room, in millimetres and percent; maintenance in thousandths.
    int m_nLength = 0, m_nWidth = 0, m_nHeight = 0, m_nPlaneHeight = 0, m_nSuspension = 0;
    int m_nCeiling = 0, m_nWall = 0, m_nFloor = 0, m_nMaintenance = 0;
    std::int64_t m_nIlluminance = 0;
    std::wstring m_strLuminaire, m_strClass;
    int m_nFlux = 0;
    bool m_bInTheWidth = false;
    double m_dIndex = 0, m_dUtilance = 0, m_dSuspension = 0;
    std::int64_t m_nTotalFlux = 0;
    // The result fields as they show (the spacings with "," made ".").
    std::wstring m_strLuminaires, m_strRuns, m_strRunSpacing, m_strRunWall, m_strPerRun, m_strLightSpacing,
        m_strLightWall;
    int m_nAchieved = 0;
};

struct CLightingSheetLine {
    std::wstring m_strKey;
    char m_cKind = '@';
    std::wstring m_strValue;
};

// The 46 named values of the sheet in their order.
std::vector<CLightingSheetLine> LightingSheetLines(const CLightingSheetValues& values);
