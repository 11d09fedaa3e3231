#pragma once
// Data exchange between a dialog's members and its controls, called from
// DoDataExchange. With pDX->m_bSaveAndValidate the controls are read into
// the members, else the members are shown in the controls. A text that is
// not a number (or out of range for a DDV_ check) shows the framework's
// message, puts the focus on that control and ends the exchange there: the
// members after it keep their values and UpdateData returns false.

#include "platform/framework/CDataExchange.h"

#include <string>

class CWnd;

void DDX_Text(CDataExchange* pDX, int id, std::wstring& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, short& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
// Check boxes: BST_ state.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// A group of radio buttons starting at id (up to the next WS_GROUP
// control): the index of the checked one, -1 when none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Selection index of a combo box or list box, -1 when none.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
// Selection by text: loading selects the first item that begins with it
// (the exact form: that equals it), and shows it in a combo's edit field.
void DDX_CBString(CDataExchange* pDX, int id, std::wstring& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, std::wstring& value);
void DDX_LBString(CDataExchange* pDX, int id, std::wstring& value);
// Joins the program's control object to the control (once).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
// Loading limits the edit to maxChars; saving refuses a longer text.
void DDV_MaxChars(CDataExchange* pDX, const std::wstring& value, int maxChars);
