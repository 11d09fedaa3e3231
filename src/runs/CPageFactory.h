#pragma once
// The one place that makes the property pages of runs and elements by class
// name: the run pages are the real pages, the element pages still stand in
// as placeholders that remember their class and dialog.

#include <array>
#include <memory>
#include <string_view>

class CPropPage;
class CRun;

class CPageFactory {
public:
    // The dialog of a page class; 0 for a name that is no page class.
    static int DialogOf(std::wstring_view className);
    // A new page of the class for the run; null for a name that is no page
    // class.
    static std::unique_ptr<CPropPage> Make(std::wstring_view className, CRun& run);
    // A cover page made with its flag (1 or 0).
    static std::unique_ptr<CPropPage> MakeCover(CRun& run, int flag);
    // A lengths page made with the range's four preferred lengths.
    static std::unique_ptr<CPropPage> MakeLengths(CRun& run, const std::array<int, 4>& lengths);
};
