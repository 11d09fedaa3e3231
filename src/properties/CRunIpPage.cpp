/*
 * Shows and stores a run's protection degree, sprinkler choice and group index. OnInitDialog fills
 * the controls from the run's properties and shows those the range's traits ask for. Each change
 * then goes through UpdateData(true) to DoDataExchange, which writes the properties back.
 */
#include "properties/CRunIpPage.h"

#include "services/CLanguageUi.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/DataExchange.h"
#include "properties/PageTexts.h"
#include "ranges/CRangeRunPageTraits.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>

CRunIpPage::CRunIpPage(CRun* run) : CPropPage(kTemplate, run)
{
    MapControl(CBN_SELCHANGE, kIpList, [this] { UpdateData(true); });
    MapControl(CBN_SELCHANGE, kSpkList, [this] { UpdateData(true); });
    MapControl(BN_CLICKED, kGroupIndex, [this] { UpdateData(true); });
}

// Guards each use of m_arrIpOptions, as it also proves that the range tables exist.
bool CRunIpPage::HasIpList() const
{
    const CRangeTables* tables = m_pRun->GetRangeTables();
    return tables && tables->m_bHasIpOptions;
}

bool CRunIpPage::HasSprinklerChoice() const { return RunPageTraitsOf(m_strCatalog).sprinklerChoice; }

bool CRunIpPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    // HasSprinklerChoice reads this copy, so it has to be set before the first save.
    m_strCatalog = RunProp(L"Catalog");
    const auto traits = RunPageTraitsOf(m_strCatalog);
    auto* ip = dynamic_cast<CComboBox*>(GetDlgItem(kIpList));
    if (ip) {
        ip->ResetContent();
        if (HasIpList()) {
            const std::wstring current = RunProp(L"IP");
            const auto& options = m_pRun->GetRangeTables()->m_arrIpOptions;
            for (std::size_t i = 0; i < options.size(); ++i) {
                ip->AddString(options[i].second);
                // Items are added in table order, so the item number doubles as the index into the
                // options when saving.
                if (options[i].first == current)
                    m_nIp = static_cast<int>(i);
            }
        } else {
            ip->AddString(L"IP55");
            m_nIp = 0;
        }
        GrowControl(kIpList, std::min(ip->GetCount(), 10));
        // A single entry leaves nothing to choose.
        if (ip->GetCount() < 2)
            ip->EnableWindow(false);
    }
    if (traits.protectionAsText) {
        ShowItem(kIpList, false);
        ShowItem(kIpText, true);
    }
    if (traits.sprinklerChoice) {
        ShowItem(kSpkLabel, true);
        ShowItem(kSpkList, true);
        if (auto* spk = dynamic_cast<CComboBox*>(GetDlgItem(kSpkList))) {
            spk->ResetContent();
            for (UINT text : {32009u, 32412u, 32413u})
                spk->AddString(qlm::props::PageText(text));
            GrowControl(kSpkList, 3);
            spk->SetCurSel(qlm::TextToInt(RunProp(L"SPK")));
        }
    } else {
        // Only a stored choice is removed: merely showing the page changes
        // nothing.
        WriteRunProp(L"SPK", L"");
    }
    if (traits.groupIndexChoice) {
        ShowItem(kGroupIndex, true);
        const std::wstring group = RunProp(L"INDEXGRP");
        // The box is checked unless a number of 0 or less is stored: no property or "1" checks it,
        // "0" clears it.
        CheckDlgButton(kGroupIndex, !group.empty() && qlm::TextToInt(group) <= 0 ? 0 : 1);
    }
    UpdateData(false);
    return true;
}

void CRunIpPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    DDX_CBIndex(pDX, kIpList, m_nIp);
    if (pDX->m_bSaveAndValidate) {
        // The fixed IP55 entry of a range without options is never written to the run.
        if (m_nIp != -1 && HasIpList()) {
            const auto& options = m_pRun->GetRangeTables()->m_arrIpOptions;
            if (m_nIp >= 0 && m_nIp < static_cast<int>(options.size()) && RunProp(L"IP") != options[m_nIp].first) {
                WriteRunProp(L"IP", options[static_cast<std::size_t>(m_nIp)].first);
                RefreshViews();
            }
        }
        if (HasSprinklerChoice()) {
            const auto* spk = dynamic_cast<const CComboBox*>(GetDlgItem(kSpkList));
            const int choice = spk ? spk->GetCurSel() : -1;
            // The first entry, or none, is stored as empty text; item 2 is stored as "2".
            WriteRunProp(L"SPK", choice <= 0 ? std::wstring() : qlm::FormatText(L"%d", choice));
        }
        // Without this test a hidden, unchecked box would write "0" to runs whose range has no
        // such choice.
        if (IsItemVisible(kGroupIndex))
            WriteRunProp(L"INDEXGRP", IsDlgButtonChecked(kGroupIndex) ? std::wstring() : std::wstring(L"0"));
    }
    m_bReady = 1;
}
