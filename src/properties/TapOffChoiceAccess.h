#pragma once
// The process-wide last tap-off choice as the selection dialog and the
// frame configurator read and write it: the one place they reach it from.

struct CTapOffRow;

CTapOffRow& TheLastTapOffChoice();
