#pragma once
// The tap-off frame configurator (dialog 30757): the user composes a
// configured frame, its width, height and mounting and the plate at each of
// its positions, in thirteen rows that the configuration model binds
// (CMtpfConfigModel). Rows 5 to 8 show an edit instead of their list for
// the cut-out dimensions. Every change refreshes the rows, records the
// position's text, counts the valid plates (OK only when every position
// holds one) and shows the frame's picture (bitmaps 388 to 395). OK writes
// the frame and its configuration into the last tap-off choice once the
// acceptance checks pass.

#include "platform/framework/CDialog.h"
#include "properties/CMtpfConfigModel.h"

#include <array>
#include <map>
#include <string>

class CMtpfConfigDlg : public CDialog {
public:
    static constexpr UINT IDD = 30757;
    static constexpr UINT kCaption = 30220;
    static constexpr UINT kCountText = 30230;
    static constexpr UINT kFirstPicture = 388;
    static constexpr int IDC_FRAME_GROUP = 1743;
    static constexpr int IDC_PLATE_GROUP = 1744;
    static constexpr int IDC_PICTURE = 1474;
    static constexpr int IDC_COUNT = 1741;

    // The controls of rows 1 to 13: label, edit (0 for none) and list.
    struct CRowControls {
        int label;
        int edit;
        int list;
    };
    static constexpr std::array<CRowControls, 13> kRows = {{{1713, 0, 1714},
                                                            {1716, 0, 1715},
                                                            {1718, 0, 1717},
                                                            {1724, 0, 1723},
                                                            {1726, 1019, 1725},
                                                            {1728, 1020, 1727},
                                                            {1730, 1021, 1729},
                                                            {1732, 1022, 1731},
                                                            {1734, 0, 1733},
                                                            {1736, 0, 1735},
                                                            {1738, 0, 1737},
                                                            {1740, 0, 1739},
                                                            {1719, 0, 1742}}};

    explicit CMtpfConfigDlg(CWnd* parent = nullptr);

    // Shows row 1 to 13 for the named property (or the one bound there when
    // the name is empty); returns the row's segment of the position text.
    std::wstring FillRow(int row, const std::wstring& name);
    void OnRowSelChange(int row);
    void OnEditKillFocus(int row);
    // Rebuilds the rows, records the position, counts the plates, enables
    // OK and shows the frame's picture.
    void Refresh();

    const CMtpfConfigModel& Model() const { return m_model; }
    // The picture shown (388 to 395).
    UINT PictureId() const { return m_nPicture; }

    // Set by the caller: the configuration to start from (a unit's "MTPF").
    std::wstring m_strStartConfig;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring Text(UINT id);
    std::wstring Hint(const std::wstring& name) const;

    CMtpfConfigModel m_model;
    std::wstring m_strCaption;
    UINT m_nPicture = 0;
    std::map<UINT, std::wstring> m_texts;
};
