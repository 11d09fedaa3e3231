/*
 * Builds the lighting sheet's lines from values gathered beforehand, reading no settings and
 * keeping no state. Each line joins a key, a type letter ('@' for text, 'N' for numbers, 'B' for
 * the true or false value) and the finished text. Whole-number measures are scaled to metres or
 * fractions by small helpers, while results that arrive as text are passed on, the spacings with
 * their commas changed. The comment is split by the same helper that the lighting text functions
 * provide.
 */
#include "pricing/reference/LightingSheet.h"

#include "platform/base/TextFormat.h"
#include "pricing/reference/LightingText.h"

#include <algorithm>

namespace {

// Three decimals keep every millimetre: 2750 gives "2.750".
std::wstring Metres(int millimetres)
{
    return qlm::FormatText(L"%.3f", millimetres / 1000.0);
}

// Turns a percentage into a fraction: 70 gives "0.70".
std::wstring Hundredths(int percent)
{
    return qlm::FormatText(L"%.2f", percent / 100.0);
}

// Works on its own copy, so the values passed in keep the comma they were shown with: "1,25" goes
// out as "1.25".
std::wstring Points(std::wstring text)
{
    std::replace(text.begin(), text.end(), L',', L'.');
    return text;
}

} // namespace

// The comment always yields three entries, so Comment1 to Comment3 are present however short the
// text is.
std::vector<CLightingSheetLine> LightingSheetLines(const CLightingSheetValues& v)
{
    const std::array<std::wstring, 3> comment = SplitLightingComment(v.m_strComment);
    // The order of these entries is the order of the sheet, so an entry must not be moved when one
    // is changed. Depreciation divides by 1000 because maintenance is held in thousandths: 800
    // gives "0.80". HangingHeight and Suspension are different values: the first is m_nSuspension
    // in millimetres, the second the plain number m_dSuspension. The lamp and run counts are
    // already text and go out unchanged although their type is 'N'.
    return {
        {L"FolderNo", '@', v.m_strNumAff},
        {L"FollowedBy", '@', v.m_strCreator},
        {L"UserName", '@', v.m_strUser[0]},
        {L"UserDept", '@', v.m_strUser[1]},
        {L"UserPhone", '@', v.m_strUser[2]},
        {L"UserFax", '@', v.m_strUser[3]},
        {L"UserMail", '@', v.m_strUser[4]},
        {L"CreationDate", '@', v.m_strCreationDate},
        {L"Title", '@', v.m_strName},
        {L"Comment1", '@', comment[0]},
        {L"Comment2", '@', comment[1]},
        {L"Comment3", '@', comment[2]},
        {L"Modification", '@', v.m_strModificationDate},
        {L"Name", '@', v.m_strClient},
        {L"Company", '@', v.m_strSociete},
        {L"Address", '@', v.m_strAdresse},
        {L"ZipCode", '@', v.m_strCodePostal},
        {L"City", '@', v.m_strVille},
        {L"Phone", '@', v.m_strTelephone},
        {L"Fax", '@', v.m_strFax},
        {L"Length", 'N', Metres(v.m_nLength)},
        {L"Width", 'N', Metres(v.m_nWidth)},
        {L"Height", 'N', Metres(v.m_nHeight)},
        {L"PlaneHeight", 'N', Metres(v.m_nPlaneHeight)},
        {L"RCeiling", 'N', Hundredths(v.m_nCeiling)},
        {L"RWall", 'N', Hundredths(v.m_nWall)},
        {L"RFloor", 'N', Hundredths(v.m_nFloor)},
        {L"Depreciation", 'N', qlm::FormatText(L"%.2f", v.m_nMaintenance / 1000.0)},
        {L"Illumination", 'N', qlm::FormatText(L"%d", static_cast<long long>(v.m_nIlluminance))},
        {L"HangingHeight", 'N', Metres(v.m_nSuspension)},
        {L"Light", '@', v.m_strLuminaire},
        {L"LightClass", '@', v.m_strClass},
        {L"LightFlow", 'N', qlm::FormatText(L"%d", v.m_nFlux)},
        {L"InTheWidth", 'B', v.m_bInTheWidth ? L"#TRUE#" : L"#FALSE#"},
        {L"Index", 'N', qlm::FormatText(L"%.3f", v.m_dIndex)},
        {L"Utilance", 'N', qlm::FormatText(L"%.3f", v.m_dUtilance)},
        {L"Suspension", 'N', qlm::FormatText(L"%.3f", v.m_dSuspension)},
        {L"TotalFlow", 'N', qlm::FormatText(L"%d", static_cast<long long>(v.m_nTotalFlux))},
        {L"NbLights", 'N', v.m_strLuminaires},
        {L"NbRuns", 'N', v.m_strRuns},
        {L"RunsSpacing", 'N', Points(v.m_strRunSpacing)},
        {L"RunsSpacingWall", 'N', Points(v.m_strRunWall)},
        {L"LightsPerRun", 'N', v.m_strPerRun},
        {L"LightsSpacing", 'N', Points(v.m_strLightSpacing)},
        {L"LightsSpacingWall", 'N', Points(v.m_strLightWall)},
        {L"TotalIllumination", 'N', qlm::FormatText(L"%d", v.m_nAchieved)},
    };
}
