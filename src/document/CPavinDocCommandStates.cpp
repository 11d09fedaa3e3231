// The design document's update handlers of the design window's commands:
// which edit modes, view presets and label kinds can be chosen, and which
// one each menu item and button marks.

#include "document/CPavinDoc.h"

#include "document/CDesignApp.h"
#include "document/CDesignViewLink.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CCmdUI.h"
#include "runs/CRun.h"

#include <iterator>

namespace {

// What a command needs of the current run to be enabled.
enum class Need {
    always,
    started,          // the current run's flags are not 0
    startedKnown,     // ... and its catalogue status is not 0
    existsStarted,    // a current run that is started
    calculatedKnown,  // a current run calculated (state not 0) and known
    calculationAllowed,
    jtOrJr,           // a current run of range JT or JR
};

// The edit-mode commands and the mode each marks (-1: no mark).
struct ModeCommand {
    unsigned id;
    Need need;
    int mode;
};
constexpr ModeCommand kModeCommands[] = {
    {32780, Need::started, 0},       {32781, Need::startedKnown, 1},    {32776, Need::startedKnown, 2},
    {32782, Need::startedKnown, 3},  {32777, Need::startedKnown, 4},    {32844, Need::startedKnown, 5},
    {32779, Need::startedKnown, 6},  {33024, Need::always, 13},         {33028, Need::started, 14},
    {33030, Need::calculatedKnown, 15}, {32789, Need::existsStarted, -1}, {32792, Need::existsStarted, -1},
    {32790, Need::calculationAllowed, -1}, {32999, Need::started, -1},    {33000, Need::started, -1},
};

// The label-kind toggles and the [Label] setting each shows.
struct LabelCommand {
    unsigned id;
    const wchar_t* key;
};
constexpr LabelCommand kLabelCommands[] = {{32994, L"BranchVisible"}, {32995, L"DimVisible"}, {32996, L"PosVisible"},
                                           {32997, L"BOMVisible"},    {32998, L"RunVisible"}, {32992, L"BusbarVisible"},
                                           {33001, L"CartVisible"}};

constexpr unsigned kZoomWindowCommand = 32858;
constexpr unsigned kPictureRegionCommand = 33061;
constexpr unsigned kPanCommand = 32786;
constexpr unsigned kSupportsCommand = 33063;
constexpr unsigned kAnglesCommand = 33025;
constexpr int kZoomWindowMode = 7;

bool SettingOn(const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    const CDesignApp* app = CDesignApp::Get();
    const std::wstring text = app ? app->GetSetting(section, key, fallback) : std::wstring(fallback);
    const std::wstring upper = qlm::ToUpper(qlm::Trim(text));
    if (upper == L"TRUE")
        return true;
    if (upper == L"FALSE" || upper.empty())
        return false;
    return qlm::ParseLongPrefix(upper) != 0;
}

} // namespace

bool CPavinDoc::IsCommandAvailable(int need) const
{
    const CRun* run = m_pCurrentRun;
    const bool started = run && run->m_nFlags != 0;
    const bool known = run && run->m_nCatalogStatus != 0;
    switch (static_cast<Need>(need)) {
    case Need::always:
        return true;
    case Need::started:
    case Need::existsStarted:
        return started;
    case Need::startedKnown:
        return started && known;
    case Need::calculatedKnown:
        return run && run->m_nState != 0 && known;
    case Need::calculationAllowed: {
        const std::wstring* calibre = run ? run->GetProp(L"Calibre") : nullptr;
        return m_bCalcSetting && run && known && run->m_bCalcAllowed != 0 && calibre &&
               qlm::ParseLongPrefix(*calibre) > 0;
    }
    case Need::jtOrJr: {
        return run && (run->GetCatalog().starts_with(L"JT") || run->GetCatalog().starts_with(L"JR"));
    }
    }
    return false;
}

void CPavinDoc::MapCommandStates()
{
    for (const ModeCommand& command : kModeCommands)
        MapUpdate(command.id, [this, command](CCmdUI* ui) {
            ui->Enable(IsCommandAvailable(static_cast<int>(command.need)));
            if (command.mode >= 0)
                ui->SetRadio(m_nEditMode == command.mode);
        });
    for (unsigned id : {kZoomWindowCommand, kPictureRegionCommand})
        MapUpdate(id, [this, id](CCmdUI* ui) {
            const CDesignViewLink* view = GetDesignView();
            const int subMode = view ? view->GetEditSubMode() : 0;
            ui->Enable(true);
            ui->SetRadio(m_nEditMode == kZoomWindowMode && subMode == (id == kPictureRegionCommand ? 1 : 0));
        });
    MapUpdate(kPanCommand, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetRadio(m_nEditMode == 8 || m_nEditMode == 9);
    });
    for (const LabelCommand& command : kLabelCommands)
        MapUpdate(command.id, [command](CCmdUI* ui) {
            ui->Enable(true);
            ui->SetRadio(SettingOn(L"Label", command.key, L"True"));
        });
    MapUpdate(kSupportsCommand, [this](CCmdUI* ui) {
        ui->Enable(IsCommandAvailable(static_cast<int>(Need::jtOrJr)));
        ui->SetRadio(SettingOn(L"Design", L"Support", L"2"));
    });
    for (unsigned id = 33016; id <= 33023; ++id)
        MapUpdate(id, [this, id](CCmdUI* ui) {
            ui->Enable(true);
            ui->SetRadio(m_nViewPreset == static_cast<int>(id - 33016));
        });
    for (unsigned id = 33006; id <= 33011; ++id)
        MapUpdate(id, [this, id](CCmdUI* ui) {
            ui->Enable(true);
            ui->SetRadio(m_nViewPreset == static_cast<int>(id - 33006) + 8);
        });
    MapUpdate(kAnglesCommand, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetRadio(m_nViewPreset == -2);
    });
}
