// The exchange file as a whole: hand-checked golden files of a JT run (feed
// with its equipment, straights, an elbow, a tee with a branch, tap-off
// units, one with a frame configuration) and of a JR run, every file put
// through the grammar checker, the proposed file name, and the sections
// left out when there is nothing to put in them.

#include "ExchangeFixture.h"
#include "ExchangeGrammar.h"

#include "bom/CExport.h"
#include "document/CEquipmentBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "properties/TapOffMove.h"
#include "properties/tapoff/TapOffRunFixture.h"

#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace qlm::test;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares with the golden file kept with the tests; the file made is left
// under build/test-artifacts/bom/ to look at (QLM_WRITE_GOLDEN=1 writes the
// golden file instead, to be checked by hand before it is kept).
void ExpectGolden(const std::string& bytes, const std::string& name)
{
    const std::filesystem::path artifacts = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "bom";
    std::filesystem::create_directories(artifacts);
    std::ofstream(artifacts / name, std::ios::binary) << bytes;
    const std::filesystem::path golden = std::filesystem::path(qlm::test::TestSourceDir()) / "bom" / "golden" / name;
    if (const char* write = std::getenv("QLM_WRITE_GOLDEN"); write && std::string(write) == "1")
        std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, ReadFile(golden)) << name;
}

// The tap-off fixture's calculated JT run (a feed, placed joints of variant
// 2 every 4000 mm along +z), continued by an elbow and a tee with a branch,
// with units on the first two pieces.
struct JtExchangeRun : CTapOffRun {
    JtExchangeRun() : CTapOffRun({L"JTA", L"25", 2, 4000, 2})
    {
        run->SetProp(L"Name", L"A/B");
        run->SetProp(L"Comment", L"first line\r\nsecond line");
        run->SetProp(L"RAL", L"7035");
        doc.SetTitle(L"plant.run");
        start->m_strRef = L"JTA25EA01";
        start->m_nCode = 2u | (1u << 20) | (2u << 24);
        start->CreateBox(CDev::kBodySlot).Set(C3DPoint(0, 0, -100), 200, 200, 100);
        for (std::size_t k = 0; k < joints.size(); ++k)
            joints[k]->m_strRef = L"JTA25EJ0" + std::to_wstring(k);
        CDev* straight = joints.back()->m_pNeighbour[5];
        straight->m_strRef = L"JTA25ES";
        straight->m_nLength = straight->m_nDrawnLength = 25000;
        CDev& elbow = ExchangeFixture::Next(*straight, CDev::typeElbow, 400, L"JTA25EL01");
        CDev& joint = ExchangeFixture::Next(elbow, CDev::typeJoint, 300, L"JTA25EJ10", 1, 1u << 8);
        CDev& tee = ExchangeFixture::Next(joint, 3, 500, L"JTA25ET01");
        CDev& main = ExchangeFixture::Next(tee, CDev::typeJoint, 2000, L"JTA25EJ11", 0, 1u << 8);
        ExchangeFixture::Next(main, CDev::typeStart, 0, L"JTA25EEND", 0, 1);
        CDev& branch = ExchangeFixture::Next(tee, CDev::typeJoint, 1500, L"JTA25EJ12", 3, 1u << 8);
        ExchangeFixture::Next(branch, CDev::typeStart, 0, L"JTA25EEND", 0, 1);

        CTapOffRun::Choose(L"JTA25TAP", 255);
        MoveTapOffUnit(&Piece(1), Outlet(1, 10), 10, nullptr, 0);
        CTapOffRun::Choose(L"JTA25TFR", 255);
        MoveTapOffUnit(&Piece(2), Outlet(2, 11), 11, nullptr, 0);
        EXPECT_EQ(Units().size(), 2u);
        if (Units().size() == 2)
            Units()[1]->SetProp(L"MTPF", L"/Config=2x16A/Refs=P1;P2");

        auto equipment = std::make_unique<CEquipmentBox>();
        equipment->m_pOwner = start;
        equipment->m_nDims = {600, 800, 2000, 100, -50, 20};
        equipment->Set(C3DPoint(0, -1000, -500), 600, 800, 2000);
        doc.GetEquipmentBoxes().push_back(std::move(equipment));
    }
};

TEST(ExchangeFile, JtRunForTheCadToolAndTheBimService)
{
    JtExchangeRun r;
    for (const bool bim : {false, true}) {
        CExchangeWriter writer(*r.run, bim);
        const std::string bytes = writer.WriteBytes();
        EXPECT_EQ(ExchangeGrammar::Check(bytes, bim), "") << bytes;
        ExpectGolden(bytes, bim ? "JtRun.O3D" : "JtRun.P3D");
    }
    EXPECT_EQ(CExport(&r.doc).ExchangeFileName(0), L"plant - A_B.P3D");
    EXPECT_EQ(CExport(&r.doc).ExchangeFileName(1), L"plant - A_B.O3D");
}

class ExchangeFileRuns : public ExchangeFixture {};

TEST_F(ExchangeFileRuns, JrRunForTheCadTool)
{
    CRun& run = NewRun(L"JRA", L"16", L"5", L"R1");
    CDev& feed = Start(run, 2, 1, L"JRA16EA01");
    CDev& straight = Next(feed, CDev::typeStraight, 2500, L"JRA16ES");
    CDev& joint = Next(straight, CDev::typeJoint, 500, L"JRA16EJ01", 0, 0);
    CDev& elbow = Next(joint, CDev::typeElbow, 400, L"JRA16EL01", 0);
    CDev& closing = Next(elbow, CDev::typeJoint, 300, L"JRA16EJ02", 4, 1u << 8);
    CDev& last = Next(closing, CDev::typeJoint, 3000, L"JRA16EJ03", 0, 1u << 8);
    Next(last, CDev::typeStart, 0, L"JRA16EEND", 0, 1);
    const std::string bytes = CExchangeWriter(run, false).WriteBytes();
    EXPECT_EQ(ExchangeGrammar::Check(bytes, false), "") << bytes;
    ExpectGolden(bytes, "JrRun.P3D");
}

TEST_F(ExchangeFileRuns, SectionsWithoutContentAreLeftOut)
{
    CRun& run = NewRun(L"JTA");
    CDev& feed = Start(run, 2, 1, L"JTA25EA01");
    Next(feed, CDev::typeJoint, 1000, L"JTA25EJ01", 0, 1u << 8);
    for (const bool bim : {false, true}) {
        const std::string bytes = CExchangeWriter(run, bim).WriteBytes();
        EXPECT_EQ(bytes.find("nbtpf:"), std::string::npos);
        EXPECT_EQ(bytes.find("nbconn:"), std::string::npos);
        EXPECT_EQ(ExchangeGrammar::Check(bytes, bim), "") << bytes;
    }
}

TEST_F(ExchangeFileRuns, ARunWithoutStartElementWritesTheHeaderAndZeroDevices)
{
    CRun& run = NewRun(L"OZC", L"25", L"4", L"Multi\nline");
    const std::string bytes = CExchangeWriter(run, true).WriteBytes();
    EXPECT_EQ(bytes, "fver:1\r\nname:Multi line\r\ncomment:\r\nprod:OZC\r\nrating:250\r\npol:4\r\nopt:1\r\n\r\n\r\n"
                     "nbdev:00000\r\n\r\n");
    EXPECT_EQ(ExchangeGrammar::Check(bytes, true), "");
}

TEST_F(ExchangeFileRuns, TheExportAsksForTheFileAndWritesIt)
{
    TempDir dir;
    CRun& run = NewRun(L"JTA", L"25", L"4", L"A/B");
    CDev& feed = Start(run, 2, 1, L"JTA25EA01");
    Next(feed, CDev::typeJoint, 1000, L"JTA25EJ01", 0, 1u << 8);
    doc.SetTitle(L"plant.run");
    const std::wstring target = dir.Folder() + L"out.P3D";
    host.Prompts().AnswerFileDialog(target);
    CExport(&doc).ExportExchange(0);
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    EXPECT_EQ(host.Prompts().FileDialogs()[0].fileName, L"plant - A_B.P3D");
    EXPECT_EQ(host.Prompts().FileDialogs()[0].filter, L"P3D (*.P3D) |*.P3D||");
    const std::string bytes = ReadFile(std::filesystem::path(target));
    EXPECT_TRUE(bytes.starts_with("fver:1\r\nname:A_B\r\n")) << bytes;
    EXPECT_EQ(ExchangeGrammar::Check(bytes, false), "");
    // Cancelled: nothing is written.
    std::filesystem::remove(std::filesystem::path(target));
    host.Prompts().CancelFileDialog();
    CExport(&doc).ExportBim();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(target)));
}

} // namespace
