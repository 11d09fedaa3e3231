#pragma once
// The riser page: the plug height of a riser ("PLUG1", kept as the offset
// above the range's lowest plug height) and the repeat button, which
// inserts further pieces along the downstream straight length at a fixed
// distance, as many as the count says, lengthening that length first when
// asked.

#include "properties/CElementPage.h"

#include <string>

class CRiserPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 203;
    static constexpr int kRepeatButton = 1074;
    static constexpr int kRepeat = 1066;
    static constexpr int kRepeatValue = 1070;
    static constexpr int kPlugLabel = 1097;
    static constexpr int kPlugLabelJs = 1098;
    static constexpr int kPlug = 1067;
    static constexpr int kPlugValue = 1096;
    static constexpr int kCount = 1071;
    static constexpr int kLengthen = 1068;
    static constexpr int kDefaultRepeat = 3000;

    explicit CRiserPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Fill();
    bool Apply();
    void OnRepeat();
    // On ranges that ask (some only without the UK riser setting): offers to
    // show the run's last page; true when the user said yes.
    void AskForRunPage();
    bool Sol2() const { return RunProp(L"RISER") == L"SOL2"; }
    // The stored offset text of a plug height ("" for the lowest).
    std::wstring PlugText(int height) const;

    int m_bLengthen = 1;
    std::wstring m_strRepeat;
    std::wstring m_strPlug;
    int m_nPlugMin = 0;
    int m_nRepeatCount = 1;
    bool m_bFilled = false;
};
