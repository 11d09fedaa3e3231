// The English texts of the pricing windows in the language file the build
// makes: the titles of the options sheet and of the hint windows are there,
// the opening hint, which both windows show, names neither pricing, and the
// labels of the reference line's header hold their texts.

#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

struct PricingTexts : testing::Test {
    CHeadlessHost host;
    CQuillmarApp app;

    PricingTexts()
    {
        app.m_strDbfDir = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
        app.m_strLanguageId = L"044";
    }
};

TEST_F(PricingTexts, TitlesAreThereAndTheOpeningHintFitsBothWindows)
{
    const struct {
        const wchar_t* number;
        const wchar_t* text;
    } titles[] = {
        {L"31480", L"Options"},
        {L"31000", L"Pricing by linear metre"},
        {L"32000", L"Pricing by reference"},
    };
    for (const auto& t : titles)
        EXPECT_EQ(app.GetLanguageText(t.number), t.text) << qlm::ToUtf8(t.number);
    const std::wstring opening = app.GetLanguageText(L"31004");
    EXPECT_FALSE(opening.empty());
    for (const wchar_t* word : {L"linear", L"metre", L"reference"})
        EXPECT_EQ(opening.find(word), std::wstring::npos) << qlm::ToUtf8(opening);
}

// A label of the header holds a text of as many average characters as its
// width in dialog units over four (a dialog unit is a quarter of the
// dialog font's average character).
TEST_F(PricingTexts, TheReferenceHeaderLabelsHoldTheirTexts)
{
    const struct {
        int control;
        int width; // dialog units, in the form's template
        std::vector<const wchar_t*> texts;
    } labels[] = {
        {1150, 40, {L"31012"}},                   // rating
        {1151, 46, {L"31125"}},                   // conductor code
        {1343, 56, {L"32001", L"32411", L"31124"}}, // arrangement: version, sprinklers, conductors
        {1178, 40, {L"32002"}},                   // length
        {1340, 60, {L"32004", L"32190"}},         // number: luminaires, outlets
        {1645, 60, {L"32414"}},                   // extra count of JSA, JSC
    };
    for (const auto& label : labels)
        for (const wchar_t* number : label.texts) {
            const std::wstring text = app.GetLanguageText(number);
            EXPECT_FALSE(text.empty()) << qlm::ToUtf8(number);
            EXPECT_LE(static_cast<int>(text.size()) * 4, label.width)
                << label.control << ": " << qlm::ToUtf8(text) << " is cut";
        }
}

} // namespace
