/*
 * Connects the framework's print settings with the wx dialogs, printer and preview. Settings go to
 * wx through ToPrintData and come back through FromPrintData; both dialogs work on a copy and
 * return nothing when cancelled. Print and Preview wrap the page source in a CWxPrintout, except
 * that a job with an output file goes to the PDF writer.
 */
#include "platform/wx/CWxPrinting.h"

#include "platform/framework/CWnd.h"
#include "platform/wx/CWxPdfPrinter.h"
#include "platform/wx/CWxPrintout.h"
#include "platform/wx/CWxWindowPeer.h"

#include <wx/cmndata.h>
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>

namespace {

// Gives the dialogs the enclosing top-level window as parent, or none when the owner has no wx
// window.
wxWindow* OwnerOf(CWnd* owner)
{
    wxWindow* window = CWxWindowPeer::WindowOf(owner);
    return window ? wxGetTopLevelParent(window) : nullptr;
}

wxPrintData ToPrintData(const CPrintSettings& settings)
{
    wxPrintData data;
    if (!settings.printerName.empty())
        data.SetPrinterName(wxString(settings.printerName));
    data.SetOrientation(settings.orientation == CPrintSettings::Orientation::Landscape ? wxLANDSCAPE : wxPORTRAIT);
    data.SetNoCopies(settings.copies);
    if (wxThePrintPaperDatabase) {
        // The paper database measures in tenths of a millimetre: 210 x 297 mm is looked up as 2100
        // x 2970. A size it does not know is passed on as a custom one, in millimetres.
        const wxPaperSize paper =
            wxThePrintPaperDatabase->GetSize(wxSize(settings.paperWidthMm * 10, settings.paperHeightMm * 10));
        if (paper != wxPAPER_NONE)
            data.SetPaperId(paper);
        else
            data.SetPaperSize(wxSize(settings.paperWidthMm, settings.paperHeightMm));
    }
    return data;
}

void FromPrintData(const wxPrintData& data, CPrintSettings& settings)
{
    settings.printerName = data.GetPrinterName().ToStdWstring();
    settings.orientation =
        data.GetOrientation() == wxLANDSCAPE ? CPrintSettings::Orientation::Landscape : CPrintSettings::Orientation::Portrait;
    settings.copies = std::max(1, data.GetNoCopies());
    wxSize millimetres = data.GetPaperSize();
    // A known paper id takes precedence over the stored size, which stays as the fallback.
    if (wxThePrintPaperDatabase && data.GetPaperId() != wxPAPER_NONE)
        if (const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()))
            millimetres = paper->GetSizeMM();
    // Without a usable size the settings keep the paper they had.
    if (millimetres.x > 0 && millimetres.y > 0) {
        settings.paperWidthMm = millimetres.x;
        settings.paperHeightMm = millimetres.y;
    }
}

} // namespace

std::optional<CPrintSettings> CWxPrinting::PrintDialog(const CPrintSettings& settings, UINT minPage, UINT maxPage,
                                                       CWnd* owner)
{
    wxPrintDialogData data(ToPrintData(settings));
    // A maxPage of 0xFFFF is taken as an unknown page count: the range shrinks to minPage and the
    // page fields are disabled.
    const bool counted = maxPage != 0xFFFF;
    data.SetMinPage(static_cast<int>(minPage));
    data.SetMaxPage(static_cast<int>(counted ? maxPage : minPage));
    data.SetFromPage(static_cast<int>(minPage));
    data.SetToPage(static_cast<int>(counted ? maxPage : minPage));
    data.EnablePageNumbers(counted);
    wxPrintDialog dialog(OwnerOf(owner), &data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    wxPrintDialogData& chosen = dialog.GetPrintDialogData();
    // Starts from the caller's settings so that fields the dialog does not handle, such as
    // outputFile, are carried over.
    CPrintSettings result = settings;
    FromPrintData(chosen.GetPrintData(), result);
    result.pageRange = counted && !chosen.GetAllPages();
    // Held to at least 1 before the cast, as a negative int would become a huge UINT.
    result.fromPage = static_cast<UINT>(std::max(1, chosen.GetFromPage()));
    result.toPage = static_cast<UINT>(std::max(1, chosen.GetToPage()));
    return result;
}

std::optional<CPrintSettings> CWxPrinting::PrintSetupDialog(const CPrintSettings& settings, CWnd* owner)
{
    wxPageSetupDialogData data(ToPrintData(settings));
    wxPageSetupDialog dialog(OwnerOf(owner), &data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    CPrintSettings result = settings;
    FromPrintData(dialog.GetPageSetupDialogData().GetPrintData(), result);
    return result;
}

bool CWxPrinting::Print(const CPrintSettings& settings, CPageSource& source)
{
    if (!settings.outputFile.empty())
        return CWxPdfPrinter::Print(settings, source, settings.outputFile);
    wxPrintDialogData data(ToPrintData(settings));
    wxPrinter printer(&data);
    // The job keeps the source for as long as it prints.
    std::shared_ptr<CPageSource> borrowed(&source, [](CPageSource*) {});
    // The shared pointer's deleter does nothing, so the source stays the caller's and must live
    // until Print returns.
    CWxPrintout printout(borrowed, settings);
    return printer.Print(nullptr, &printout, false);
}

bool CWxPrinting::Preview(const CPrintSettings& settings, std::unique_ptr<CPageSource> source, CWnd* owner)
{
    if (!source)
        return false;
    // Read before the move below, which leaves `source` empty.
    const wxString title(source->GetTitle());
    std::shared_ptr<CPageSource> shared(std::move(source));
    wxPrintData data = ToPrintData(settings);
    // The first printout draws the preview, the second prints from it. Both share the source,
    // which is freed with the last of them. The preview owns the printouts, so deleting it on
    // failure releases everything.
    auto* preview = new wxPrintPreview(new CWxPrintout(shared, settings), new CWxPrintout(shared, settings), &data);
    if (!preview->IsOk()) {
        delete preview;
        return false;
    }
    // The frame takes over the preview and outlives this call, so nothing is deleted here.
    auto* frame = new wxPreviewFrame(preview, OwnerOf(owner), title, wxDefaultPosition, wxSize(800, 700));
    // Builds the canvas and control bar, and so must come before Show.
    frame->Initialize();
    frame->Show();
    return true;
}
