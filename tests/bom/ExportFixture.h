#pragma once
// A design document with runs of the test range and their bill-of-materials
// grids, for the tests of the exports: the texts the exports read, the
// columns the grids show, cell values given through the runs' elements, a
// data folder, and a run whose made-to-measure texts and part references a
// test sets.

#include "app/CSheetPrinter.h"
#include "bom/CBOMGrid.h"
#include "bom/CExport.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/ProgramOutput.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qlm::test {

class CExportRun : public CTestRangeRun {
public:
    using CTestRangeRun::CTestRangeRun;
    std::wstring GetMadeToMeasureParams(const std::wstring& reference) override
    {
        const auto it = m_madeToMeasure.find(reference);
        return it == m_madeToMeasure.end() ? std::wstring() : it->second;
    }
    std::wstring GetPartReference(int kind) override
    {
        const auto it = m_parts.find(kind);
        return it == m_parts.end() ? std::wstring() : it->second;
    }
    std::map<std::wstring, std::wstring> m_madeToMeasure;
    std::map<int, std::wstring> m_parts;
};

struct ExportFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CPavinDoc doc;
    DesignViews views;
    TempDir dir;

    ExportFixture()
    {
        app.m_strings[31462] = L"Item";
        app.m_strings[31446] = L"Reference";
        app.m_strings[30043] = L"Project";
        app.m_strings[31485] = L"Dimensions";
        app.m_strings[30216] = L"Group";
        app.m_strings[61454] = L"Export";
        app.m_strDataDir = dir.Folder();
        // The spreadsheet helper beside the "program": the one the build makes.
        app.SetProgramPath(qlm::FromUtf8(qlm::test::BinaryDir() + "/bin/quillmar"));
        views.Attach(doc);
        doc.SetTitle(L"PROJ.run");
    }

    // A run with the usual columns: item mark, reference (both exported),
    // quantity, total price and designation.
    CExportRun& AddRun(const std::wstring& name, const std::wstring& catalog = L"JTA")
    {
        auto owned = std::make_unique<CExportRun>(&doc, catalog);
        CExportRun& run = *owned;
        run.SetProp(L"Name", name);
        run.m_nState = 2;
        doc.AddRun(std::move(owned));
        doc.AddBomTab(run, name, 0);
        AddColumns(run.GetBill());
        return run;
    }
    static void AddColumns(CBillOfMaterials& bill)
    {
        bill.InsertColumn(2, CBillOfMaterials::kindQuantity, L"Qty");
        bill.InsertColumn(3, 3, L"Total price");
        bill.InsertColumn(4, CBillOfMaterials::kindDesignation, L"Designation");
    }
    // A row of the reference with the quantity and the cell values by kind.
    static void Put(CRun& run, const std::wstring& reference, int quantity,
                    const std::map<int, std::wstring>& values = {})
    {
        CBillOfMaterials& bill = run.GetBill();
        bill.AddReference(reference, quantity);
        for (const auto& element : run.GetElements())
            if (element->m_strRef == reference)
                for (const auto& [kind, value] : values)
                    element->SetProp(CBillOfMaterials::GetKindName(kind), value);
        bill.Cells().WriteRow(bill.FindRow(reference));
    }
    CExport Export() { return CExport(&doc); }
    ~ExportFixture() override { WaitForHelper(); }
    // Waits (at most 30 s) until the helper started last has finished.
    static void WaitForHelper()
    {
        for (int i = 0; i < 3000 && CSheetPrinter::Program().IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Shows the project tab with the current run.
    void ShowProjectTab(CRun& current)
    {
        doc.SetCurrentRun(&current);
        views.bom.SelectTab(0);
    }
};

// Lines of a text cut at CR LF (the last, empty piece dropped).
inline std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The UTF-16LE bytes (after the byte-order mark) as text.
inline std::wstring FromUtf16Bytes(const std::string& bytes)
{
    std::wstring text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

// The system's Python interpreter (tests that use it skip without one).
inline const char* kPython = "/usr/bin/python3";
inline bool HasPython()
{
    return std::filesystem::exists(kPython);
}

// Runs the Python script on the file; true when it ran and printed "ok".
inline bool PythonAccepts(const std::string& script, const std::string& path)
{
    const std::optional<std::string> output = ProgramOutput({kPython, "-c", script + "\nprint('ok')", path});
    return output && *output == "ok\n";
}

} // namespace qlm::test
