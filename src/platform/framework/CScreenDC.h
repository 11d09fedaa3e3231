#pragma once
// A drawing context of the whole screen, as the desktop window's context:
// used to measure text in the screen's fonts before any window exists. It
// has no backend (measures nothing) when the host has no screen.

#include "platform/framework/CDC.h"

class CScreenDC : public CDC {
public:
    CScreenDC();
    ~CScreenDC() override;
};
