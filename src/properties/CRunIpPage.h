#pragma once
// The IP page of a run: the protection degree from the run's IP options,
// the SPK choice of JSA runs and the group-index box of JT and JR runs.

#include "properties/CPropPage.h"

#include <string>

class CRunIpPage : public CPropPage {
public:
    static constexpr UINT kTemplate = 163;
    static constexpr int kIpList = 1020;
    static constexpr int kIpText = 1071;
    static constexpr int kSpkLabel = 1069;
    static constexpr int kSpkList = 1021;
    static constexpr int kGroupIndex = 1603;

    explicit CRunIpPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool HasIpList() const;
    // Whether the run chooses its sprinkler protection ("SPK").
    bool HasSprinklerChoice() const;

    int m_nIp = -1;
    std::wstring m_strCatalog;
};
