/*
 * Answers print dialogs from scripted queues and turns each print or preview into a recorded job.
 * Printing and previewing share one routine, which drives the page source in a fixed order: page
 * range, begin, the pages, end.
 */
#include "platform/headless/CHeadlessPrinting.h"

#include "platform/framework/CPageSource.h"
#include "platform/headless/CRecordingDC.h"

CSize CHeadlessPrinting::PageSize(const CPrintSettings& settings)
{
    // An inch is 25.4 mm, hence 10 / 254; multiplying first keeps precision. A width of 210 mm
    // gives 210 * 600 * 10 / 254 = 4960 pixels, rounded down.
    const int width = settings.paperWidthMm * kPixelsPerInch * 10 / 254;
    const int height = settings.paperHeightMm * kPixelsPerInch * 10 / 254;
    return settings.orientation == CPrintSettings::Orientation::Landscape ? CSize(height, width)
                                                                        : CSize(width, height);
}

std::optional<CPrintSettings> CHeadlessPrinting::PrintDialog(const CPrintSettings&, UINT, UINT, CWnd*)
{
    // Counted before the queue is looked at, so cancelled dialogs count as well.
    ++m_nPrintDialogs;
    if (m_printAnswers.empty())
        return std::nullopt;
    std::optional<CPrintSettings> answer = m_printAnswers.front();
    m_printAnswers.pop_front();
    return answer;
}

std::optional<CPrintSettings> CHeadlessPrinting::PrintSetupDialog(const CPrintSettings&, CWnd*)
{
    ++m_nSetupDialogs;
    if (m_setupAnswers.empty())
        return std::nullopt;
    std::optional<CPrintSettings> answer = m_setupAnswers.front();
    m_setupAnswers.pop_front();
    return answer;
}

bool CHeadlessPrinting::Run(const CPrintSettings& settings, CPageSource& source, bool preview)
{
    Job job;
    job.title = source.GetTitle();
    job.settings = settings;
    job.preview = preview;
    job.pageSize = PageSize(settings);
    UINT first = 1;
    UINT last = 1;
    source.GetPageRange(first, last);
    CRecordingDC device(job.pageSize, true);
    source.BeginPrinting(device);
    // The test for 0 ends the loop when page wraps round after the largest UINT, which page <=
    // last alone would not do.
    for (UINT page = first; page <= last && page != 0; ++page) {
        // Each page gets its own context, so its description holds that page's drawing alone.
        CRecordingDC dc(job.pageSize, true);
        if (!source.PrintPage(dc, page))
            break;
        job.pageNumbers.push_back(page);
        job.pages.push_back(dc.Describe());
    }
    source.EndPrinting(device);
    // Must be read before the job is moved into the list. A job without pages is still recorded,
    // but reported as false.
    const bool printed = !job.pages.empty();
    m_jobs.push_back(std::move(job));
    return printed;
}

bool CHeadlessPrinting::Print(const CPrintSettings& settings, CPageSource& source)
{
    return Run(settings, source, false);
}

bool CHeadlessPrinting::Preview(const CPrintSettings& settings, std::unique_ptr<CPageSource> source, CWnd*)
{
    if (!source)
        return false;
    const bool shown = Run(settings, *source, true);
    // The source is drawn in full by now, but stays owned here until this object is destroyed.
    m_previews.push_back(std::move(source));
    return shown;
}
