#pragma once
// The edit control of the grid's in-place editor. Enter confirms the edit
// through the dialog (its OK step); Ctrl+Enter inserts a line break (CR LF)
// into the text instead; Escape cancels through the dialog; every other key
// is the edit's own.

#include "platform/framework/CEdit.h"

class CGridEdit : public CEdit {
public:
    bool PreTranslateMessage(MSG* msg) override;
};
