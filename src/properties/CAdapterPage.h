#pragma once
// The adapter page of a JT or JR feed unit that connects to another range:
// on JT the rating of the JHF or JGF range it meets (and, on an adapter
// feed box, which way it faces), on JR the conductor arrangement. The
// choice is the element's "JRACC".

#include "properties/CElementPage.h"

class CAdapterPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30752;
    static constexpr int kTitle = 1070;
    static constexpr int kAdapter = 1167;
    static constexpr int kSecondLabel = 1071;
    static constexpr int kSecond = 1168;

    explicit CAdapterPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillArrangements();
    void FillAdapters();
    void OnSecondChoiceChanged();
    bool NoNeighbourOpposite() const;

    bool m_bArrangements = false;
};
