#pragma once
// The preferred-lengths page: which of the range's preferred straight
// lengths the calculation may use, and on some ranges the riser and elbow
// choices.

#include "properties/CPropPage.h"

#include <array>

class CRunLengthsPage : public CPropPage {
public:
    static constexpr UINT kTemplate = 30730;
    static constexpr int kFirstBox = 1019; // to 1022
    static constexpr int kRiserGroup = 1069;
    static constexpr int kRiserStd = 1105;
    static constexpr int kRiserSol2 = 1106;
    static constexpr int kElbowGroup = 1071;
    static constexpr int kElbowJct = 1107;
    static constexpr int kElbowStd = 1108;

    // The range's preferred lengths in millimetres (0: none).
    CRunLengthsPage(CRun* run, const std::array<int, 4>& lengths);

    const std::array<int, 4>& Lengths() const { return m_nLengths; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnLengthBox(int id);

    std::array<int, 4> m_bAllowed{};
    std::array<int, 4> m_nLengths;
};
