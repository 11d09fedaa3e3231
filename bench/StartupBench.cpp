// The start-up's reading of the settings, the catalogue lists of the sample
// catalogue and the element pictures, and the loading of the sample language
// with the patching of the program's resources.

#include "services/CAppFolders.h"
#include "services/CAppSettings.h"
#include "services/CCatalogueLists.h"
#include "services/CCatalogueTexts.h"
#include "services/CElementPictures.h"
#include "services/CLanguageHost.h"
#include "services/CLanguageMapping.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/ProgramResourceTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

// Times four start-up jobs apart from each other, each as its own benchmark that sets up its
// inputs before the loop or with the clock stopped. The settings and catalogue benchmarks work in
// temporary folders that live as long as the benchmark function, so the files must be in place
// before the first timed read. The language benchmark instead builds a new host each round,
// because loading a language patches the resources that host holds. Results go to DoNotOptimize so
// that the compiler can't drop the work being measured.
class CTempFolder {
public:
    CTempFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string and holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "qlm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~CTempFolder()
    {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    // Ends in a slash, so callers append a bare file name such as QLM.INI.
    std::wstring Folder() const { return qlm::FromUtf8(m_path.string()) + L"/"; }

private:
    std::filesystem::path m_path;
};

// A settings file holding every start-up key, as after a session of use.
void WriteFullSettings(const std::wstring& path)
{
    // The stream is flushed and closed on return, so the whole file is on disk before the caller
    // reads it.
    std::ofstream out(qlm::ToUtf8(path));
    out << "[User]\r\nName=Ada Lovelace\r\n[Colors]\r\n";
    for (const char* key : {"Straight1", "Straight2", "Straight3", "Straight4", "Ending", "Special", "SystemJoint",
                            "UserJoint", "PassThrough", "UnKnown", "Tapoff", "FireBarrier", "Support"})
        out << key << "=10,20,30\r\n";
    out << "[Zooms]\r\nAll=0.9\r\nIn=0.1\r\nOut=0.1\r\n[Moves]\r\nLeft=0.2\r\nRight=0.2\r\nDown=0.2\r\nUp=0.2\r\n";
    out << "[Design]\r\nJointDebord=10\r\nRealJoint=1\r\nBoxDebord=50\r\nImpFrm=1\r\nImpBW=0\r\nAffBW=0\r\n"
           "BackBuffer=1\r\nSupport=2\r\nSplit=1\r\n[Database]\r\nPackaging=0\r\n[Label]\r\n";
    // Ten prefixes with six keys each give 60 lines, from BranchVisible to DistFlags.
    for (const char* prefix : {"Branch", "Dim", "Pos", "Bom", "Run", "Busbar", "Text", "Image", "Cart", "Dist"})
        out << prefix << "Visible=True\r\n" << prefix << "Opaque=False\r\n" << prefix << "Font=Arial,9,0\r\n"
            << prefix << "FontColor=0,0,0\r\n" << prefix << "BkGrd=255,255,255\r\n" << prefix << "Flags=0\r\n";
    out << "[Application Layout]\r\nFlags=0\r\nShowCmd=1\r\nNormalPos=Left 8, Top 16, Right 632, Bottom 464\r\n";
}

void BM_ReadStartupSettings(benchmark::State& state)
{
    CTempFolder folder;
    CAppSettings settings;
    settings.SetPath(folder.Folder() + L"QLM.INI");
    WriteFullSettings(settings.Path());
    for (auto _ : state) {
        // The same object is read into each round, so rounds after the first overwrite values
        // already set.
        settings.Read();
        benchmark::DoNotOptimize(settings.m_clrElement);
    }
}
BENCHMARK(BM_ReadStartupSettings)->Unit(benchmark::kMillisecond);

// Answers each text request with the number itself, 12 giving "12", so the lists can be read with
// no language loaded.
class CNumberTexts : public CCatalogueTexts {
public:
    std::wstring LanguageText(std::wstring_view number) const override { return std::wstring(number); }
    std::wstring ResourceText(long id) const override { return std::to_wstring(id); }
};

void BM_ReadCatalogueLists(benchmark::State& state)
{
    CTempFolder documents;
    CTempFolder data;
    CSettingsFile settings(data.Folder() + L"QLM.INI");
    CAppFolders folders;
    folders.m_strDbfDir = qlm::FromUtf8(QLM_SHARE_DIR "/DBF/");
    const CNumberTexts texts;
    qlm::CDbfContext context;
    for (auto _ : state) {
        // Set again each round so that every read starts from the same folder; the assignment is
        // part of the measured time.
        folders.m_strMyDocuments = documents.Folder();
        CCatalogueLists lists;
        lists.Read(context, settings, texts, folders, L"044", L"Quillmar");
        benchmark::DoNotOptimize(lists.m_arrRanges.data());
    }
}
BENCHMARK(BM_ReadCatalogueLists)->Unit(benchmark::kMillisecond);

void BM_LoadElementPictures(benchmark::State& state)
{
    for (auto _ : state) {
        // Built inside the loop, so each round loads into an empty object, and its destruction is
        // timed too.
        CElementPictures pictures;
        pictures.Load(CResourceRegistry::Program());
        benchmark::DoNotOptimize(pictures.Images().data());
    }
}
BENCHMARK(BM_LoadElementPictures)->Unit(benchmark::kMillisecond);

} // namespace

// The sample catalogue's language (044) patched into a fresh copy of the
// program's resources each round, as the start-up patches the program's own.
class CSampleLanguageHost : public CLanguageHost {
public:
    CSampleLanguageHost()
    {
        for (const CProgramResource& r : ProgramResourceTable()) {
            // Entries without image bytes have nothing to copy.
            if (!r.image)
                continue;
            // A resource is keyed by its name if it has one, otherwise by its ordinal.
            const CNameOrOrdinal name = r.name ? CNameOrOrdinal(r.name) : CNameOrOrdinal(r.ordinal);
            // The vector copies the bytes, so patching this registry leaves the program's table
            // unchanged for the next round.
            m_resources.Add(r.type, name, std::vector<std::uint8_t>(r.image, r.image + r.size));
        }
    }
    std::wstring DbfDir() const override { return qlm::FromUtf8(QLM_SHARE_DIR "/DBF/"); }
    std::wstring LanguageId() const override { return L"044"; }
    std::wstring GetSetting(const std::wstring&, const std::wstring&, const std::wstring& defaultValue) const override
    {
        // Settings always come out as the caller's default, so no settings file affects the
        // timing.
        return defaultValue;
    }
    void SetAppName(const std::wstring&) override {}
    CResourceRegistry& Resources() override { return m_resources; }

private:
    CResourceRegistry m_resources;
};

void BM_LoadLanguage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Copying all the resources is kept out of the measured time.
        auto host = std::make_unique<CSampleLanguageHost>();
        state.ResumeTiming();
        CLanguageMapping mapping(*host);
        mapping.Load(L"044");
        benchmark::DoNotOptimize(mapping.Texts().data());
        state.PauseTiming();
        // Held by pointer so the copy can be freed while the clock is stopped; a plain local would
        // be destroyed at the closing brace, in timed code.
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLanguage)->Unit(benchmark::kMillisecond);
