#pragma once
// The variant choice panel (dialog 30735): over the results area it offers
// a new line up to three variants, each with its label, picture and a
// ">>" button that chooses it; the "<<" buttons go back. The form creates
// it and says which variants are offered and what a choice does.

#include "platform/framework/CDialog.h"
#include "platform/framework/CFont.h"

#include <array>
#include <functional>

class CRefVariantPanel : public CDialog {
public:
    static constexpr UINT IDD = 30735;

    CRefVariantPanel() : CDialog(IDD) { MapButtons(); }

    // Entries 45 to 47 of the line's options: a variant shows where its
    // entry is not 0.
    std::array<int, 3> m_offered{1, 1, 1};
    // A choice: the line variant 1, 10 or 11. Back: no variant.
    std::function<void(int variant)> m_onChoose;
    std::function<void()> m_onBack;
    // Where the form's buttons << (x, y, in the panel's coordinates) and >>
    // (x) are: the panel's buttons line up with them; -1 leaves them.
    CPoint m_backAt{-1, -1};
    int m_nChooseX = -1;

    // The variant of each ">>" button, and whether a variant's controls show.
    static int VariantOfButton(int id);
    bool IsOffered(int index) const { return index >= 0 && index < 3 && m_offered[static_cast<std::size_t>(index)] != 0; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void MapButtons();
    void PlaceButtons();

    CFont m_labelFont;
};
