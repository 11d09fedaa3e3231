#pragma once
// The element pages as the runs' page lists know them: by their base, which
// keeps each page's class name, its mark and its flag. A page class that is
// not built yet is a plain element page made from its dialog.

#include "properties/CElementPage.h"

using CPlaceholderPage = CElementPage;
