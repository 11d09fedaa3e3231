// The line page of the reference form, its end: validating the element
// stage (questions, the counters, the capacity check, the computation), the
// line count, the price information and saving the line.

#include "pricing/reference/CRefDlg.h"

#include "services/CLanguageUi.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"
#include "pricing/shared/CTextEntryDlg.h"

#include <cstdio>

// Takes a line from the element stage to its computed result, and from there either back a stage
// or into the saved lines. With validate true, ValidateElements reads the fields, asks its
// questions, computes and replaces the stage with the results; with false it undoes that view.
// ChangeLineCount recomputes while the results are up, and SaveLine stores the line and closes the
// page. The results flag and the table's count buttons are switched along with the view, so each
// way out has to reset both.
bool CRefDlg::ValidateElements(bool validate)
{
    CRefLine& line = CurLine();
    if (!validate) {
        ShowPriceInfo(false);
        m_resultsTable.WantCountButtons(false);
        m_bResultsShown = false;
        ShowItem(IDC_COUNT_PLUS, false);
        ShowItem(IDC_COUNT_MINUS, false);
        ShowItem(IDC_CLOSE_RESULTS, false);
        ShowLinePage(5);
        ShowItem(IDC_ROW_SCROLL, false);
        return true;
    }
    if (!ExchangeLineFields(false))
        return false;
    const int kind = line.m_nKind;
    const bool lighting = line.m_nFamily == CRefFormModel::kLightingFamily;
    const int c = m_model.SlotTotal();
    if (kind != kRefKindJBX) {
        UINT question = 0;
        // For lighting, 10 tap-offs placed against a number of 12 raise the first question. Having
        // none raises the second, except for JBA and JBB lines whose number is 0 as well.
        if (c != 0 && lighting && c != line.m_nNumber)
            question = IDS_TAP_OFFS_DIFFER;
        else if (c == 0 && !((kind == kRefKindJBA || kind == kRefKindJBB) && line.m_nNumber == 0))
            question = IDS_NO_TAP_OFFS;
        if (question != 0 && theLanguageUi.MessageBox(AfxLoadString(question), MB_OKCANCEL) != IDOK)
            return false;
        if (line.m_nArrangement == 7) {
            bool used = false;
            for (int e = 0; e <= 4; ++e) {
                const int slot = m_model.m_config.m_nSectionSlots[static_cast<std::size_t>(e)];
                // The first five section slots hold indexes into the line's slots, so each is
                // checked against the range before use.
                if (slot >= 0 && slot < CRefLine::kSlots && line.m_aSlots[static_cast<std::size_t>(slot)] > 0)
                    used = true;
            }
            // JDP also counts its own counters 24 to 36 as used tap-offs, except in special mode
            // 3.
            if (kind == kRefKindJDP && m_model.m_nSpecialMode != 3)
                for (int i = 24; i <= 36; ++i)
                    used = used || line.m_aCounters[static_cast<std::size_t>(i)] > 0;
            if (used && theLanguageUi.MessageBox(AfxLoadString(IDS_ARRANGEMENT7), MB_OKCANCEL) != IDOK)
                return false;
        }
    }
    // Placed after the questions, so that declining one of them returns before the commit, and
    // ahead of the capacity sum, which reads the line's counters.
    m_model.CommitGroupCounts();
    if (kind != kRefKindJBX) {
        m_model.PrepareLine(m_model.m_nCurLine);
        const auto& e = m_model.m_params.m_aOutlets;
        long long s = 0;
        long long t = c;
        if (kind == kRefKindJDP) {
            // For JDP the outlet figure divides: 4 pieces at 50 give 4 * 100 / 50 = 8, compared
            // with the line's number. Each term is cut to a whole number, and a zero figure is
            // skipped to avoid dividing by it.
            for (int j = 0; j <= 5; ++j)
                if (e[static_cast<std::size_t>(j)] != 0)
                    s += static_cast<long long>(line.m_aCounters[static_cast<std::size_t>(3 + j)]) * 100 /
                         e[static_cast<std::size_t>(j)];
            t = line.m_nNumber;
        } else {
            // For the other kinds it multiplies: 3 pieces at 5 give 15, compared with the slot
            // total.
            for (int j = 0; j <= 4; ++j)
                s += static_cast<long long>(line.m_aCounters[static_cast<std::size_t>(3 + j)]) *
                     e[static_cast<std::size_t>(j)];
        }
        // A shortfall is only a question; with OK the line is computed all the same.
        if (s < t && theLanguageUi.MessageBox(AfxLoadString(IDS_CAPACITY), MB_OKCANCEL) != IDOK)
            return false;
    }
    ComputeLines(m_model.m_nCurLine, 0);
    ShowLinePage(0);
    m_bResultsShown = true;
    ShowItem(IDC_PREVIOUS2, true);
    // The + and - buttons; the next paint places them on the line total.
    const bool countButtons = !(kind == kRefKindJDP && (line.m_nVariant == 10 || line.m_nVariant == 11));
    m_resultsTable.WantCountButtons(countButtons);
    ShowItem(IDC_COUNT_PLUS, countButtons);
    ShowItem(IDC_COUNT_MINUS, countButtons);
    ShowPriceInfo(true);
    if (CWnd* area = GetDlgItem(IDC_RESULTS))
        area->Invalidate();
    return true;
}

// At kMaxLines the plus button computes nothing, and neither does minus at 0. The focus moves to
// the save button in either case.
void CRefDlg::ChangeLineCount(int delta)
{
    const int count = CurLine().m_nCount;
    if (delta > 0 && count < CRefFormModel::kMaxLines)
        ComputeLines(m_model.m_nCurLine, count + 1);
    else if (delta < 0 && count != 0)
        ComputeLines(m_model.m_nCurLine, count - 1);
    if (CWnd* save = GetDlgItem(IDC_CLOSE_RESULTS))
        save->SetFocus();
}

void CRefDlg::ShowCoefficient()
{
    std::wstring shown;
    // The results panel with a reference group takes the text from the summary line's remark
    // instead of the kind's coefficient. The decimal character is replaced in both.
    if (m_model.PanelState() == CRefFormModel::kPanelResults && m_model.m_nRefGrp != 0) {
        shown = m_model.SummaryLine().m_strRemark;
    } else {
        const int kind = CurLineConst().m_nKind;
        wchar_t text[32] = L"";
        // Three significant digits: 1.2346 is shown as 1.23, or as 1,23 with a decimal comma.
        std::swprintf(text, 32, L"%.3g", m_model.m_params.KindCoef(kind));
        shown = text;
    }
    for (wchar_t& ch : shown)
        if (ch == L'.')
            ch = m_model.m_chDecimal;
    SetDlgItemText(IDC_COEFFICIENT, shown);
}

bool CRefDlg::SaveLine()
{
    CRefLine& line = CurLine();
    const int node = GetSelectedNode();
    // A label marks a copy of a saved line, which BeginLineEdit filled from the selected node, so
    // it is written back to that node. A line without one is new and has to be named first.
    if (!line.m_strLabel.empty()) {
        if (node >= 0 && node < m_model.LineCount())
            m_model.Line(node).Assign(&line);
    } else {
        int same = 0;
        for (int i = 0; i < m_model.LineCount(); ++i)
            if (m_model.Line(i).m_nFamily == line.m_nFamily && m_model.Line(i).m_nKind == line.m_nKind)
                ++same;
        CTextEntryDlg entry(this);
        entry.m_pBrush = &m_brBackground;
        // Proposes the next number within the same family and kind: with two such lines saved, the
        // name ends in 3.
        entry.m_strText = qlm::FormatText(L"%s %d", AfxLoadString(IDS_LINE_NAME), same + 1);
        EnableItem(IDC_PREVIOUS2, false);
        EnableItem(IDC_CLOSE_RESULTS, false);
        const bool named = entry.DoModal() == IDOK;
        // Enabled again before the answer is tested, so that cancelling the name returns to usable
        // results.
        EnableItem(IDC_PREVIOUS2, true);
        EnableItem(IDC_CLOSE_RESULTS, true);
        if (!named)
            return false;
        line.m_strLabel = entry.m_strText;
        const int index = m_model.AppendLine(line);
        if (index < 0)
            return false;
        TreeAction(0);
        const HTREEITEM kindItem = FindNodeItem(CRefFormModel::KindNode(line.m_nFamily, line.m_nKind));
        m_model.SetPanelState(CRefFormModel::kPanelNone);
        if (kindItem) {
            const HTREEITEM item = m_tree.InsertItem(line.m_strLabel, 3, 3, kindItem, TVI_LAST);
            // The item data is the line's index, the node number by which BeginLineEdit recognises
            // a saved line.
            m_tree.SetItemData(item, static_cast<DWORD_PTR>(index));
            m_tree.SelectItem(item);
        }
    }
    SetModified(true);
    ShowHeaderControls(false);
    ShowPriceInfo(false);
    for (int id : {IDC_ROW_SCROLL, IDC_PREVIOUS2, IDC_CLOSE_RESULTS, IDC_COUNT_PLUS, IDC_COUNT_MINUS})
        ShowItem(id, false);
    m_resultsTable.WantCountButtons(false);
    m_bResultsShown = false;
    m_model.SetPanelState(CRefFormModel::kPanelNone);
    if (CWnd* area = GetDlgItem(IDC_RESULTS))
        area->Invalidate();
    SelectTab(-1);
    UpdateTabs();
    return true;
}
