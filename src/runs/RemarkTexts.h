#pragma once
// The error and solution texts of a calculation remark, composed from the
// language file's texts by the remark's code: "%1" to "%3" take the
// element's generic label (a tap-off unit's reference), qualifiers, part
// codes and lengths in the document's display units.

#include <string>
#include <string_view>

class CDev;
struct CCalcRemark;

// Composes remark.m_strError and m_strSolution from its code and values;
// `labelElement` gives the label, `text` is the remark's text argument. A
// code-14 remark with a negative first value proposes the opposite length,
// which becomes its first value.
void ComposeRemarkTexts(CCalcRemark& remark, const CDev* labelElement, const std::wstring& text);

// The language text of that number ("" when the language file has none),
// with "\n" read as a line break.
std::wstring RemarkText(int number);
// A length in millimetres in the display units of the element's document
// (the metric system when it has none).
std::wstring RemarkLength(const CDev* element, int length);
