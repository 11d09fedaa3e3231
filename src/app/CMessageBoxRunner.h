#pragma once
// Runs dialog 277 as a modal dialog of the framework, on whichever host is
// current. The start-up gives one to the language object
// (CLanguageUi::SetMessageDialogRunner).

#include "services/CMessageDialogRunner.h"

class CMessageBoxRunner : public CMessageDialogRunner {
public:
    int Run(CMessageDialogRequest& request) override;
};
