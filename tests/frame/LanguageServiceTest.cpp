/*
 * Exercises language detection, its lifetime inside the application object and the lookup of
 * localized strings. Detect appends a plus sign and a language code to the caller's string, and
 * IsNonCJKQuery builds on Detect, so a failure in detection surfaces in both. The application
 * creates the service on InitInstance and drops it on ExitInstance. String lookup is tested with a
 * fake manager that can answer null.
 */
#include <gtest/gtest.h>

#include "TestLog.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/LanguageService.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/frame/WordmillApp.h"

namespace {

TEST(LanguageService, TellsScriptsAndLanguages)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
        bool nonCJK;
    };
    // Text without letters is no failure: Detect returns S_OK, appends nothing, and the query
    // counts as non-CJK.
    const Case cases[] = {
        {u"오늘 날씨가 정말 좋네요", u"+ko", false},
        {u"今日はとても良い天気ですね", u"+ja", false},
        {u"今天天气非常好", u"+zh", false},
        {u"The weather is very nice today and we are going for a long walk in the park", u"+en", true},
        {u"12345 !?", u"", true},
    };
    CLanguageService service;
    for (const auto& c : cases) {
        // A fresh string for each case, since Detect adds to what is already there.
        CStringW result;
        EXPECT_EQ(service.Detect(c.text, &result), S_OK);
        EXPECT_EQ(Narrow(result.str()), Narrow(c.expected)) << Narrow(c.expected);
        EXPECT_EQ(service.IsNonCJKQuery(c.text), c.nonCJK) << Narrow(c.expected);
    }
}

TEST(LanguageService, AppendsToTheResultAndDetectsAfterUnload)
{
    CLanguageService service;
    CStringW result = u"seen:";
    EXPECT_EQ(service.Detect(u"東京タワーに行きました", &result), S_OK);
    // Unloading does not end the service's use: the next Detect works again and adds "+ko" after
    // the earlier "+ja".
    service.Unload();
    EXPECT_EQ(service.Detect(u"서울", &result), S_OK);
    EXPECT_EQ(result, u"seen:+ja+ko");
}

// Both bad arguments return a failing code, and the empty text leaves the result as it was.
// IsNonCJKQuery has no way to return an error, so it answers true. Four entries are logged: one
// for each Detect call and two for the query.
TEST(LanguageService, EmptyTextIsAFailureAndCountsAsNonCJK)
{
    ScopedTestLog log;
    CLanguageService service;
    CStringW result = u"kept";
    EXPECT_EQ(service.Detect(u"", &result), kMissingInput);
    EXPECT_EQ(result, u"kept");
    EXPECT_EQ(service.Detect(u"text", nullptr), E_POINTER);
    EXPECT_TRUE(service.IsNonCJKQuery(u""));
    const auto errors = log.Errors();
    // Detect's own boundary and then the query's report the same failure.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].context, u"Checking language input");
    EXPECT_EQ(errors[2].context, u"Checking language input");
    EXPECT_EQ(errors[3].context, u"Detecting query language");
    EXPECT_EQ(errors[3].hr, kMissingInput);
}

// The service is absent before the first InitInstance. A second start without an exit between them
// must build a new service, not keep the old one.
TEST(WordmillApp, HoldsTheLanguageServiceFromInitToExit)
{
    CWordmillApp app;
    EXPECT_FALSE(app.GetLanguageService());
    EXPECT_EQ(app.InitInstance(), TRUE);
    const auto first = app.GetLanguageService();
    ASSERT_TRUE(first);
    app.InitInstance();
    EXPECT_NE(app.GetLanguageService(), first) << "a new start replaces the service";
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(app.GetLanguageService());
}

class CFakeLanguageMgr final : public RES::ILanguageMgr {
public:
    // Null for an unknown id is what makes the lookup fall back to its placeholder text.
    const WCHAR* GetString(UINT id) override { return id == kKnownId ? u"NEAR" : nullptr; }
    std::shared_ptr<RES::ILanguage> GetCurrentLanguage() override { return nullptr; }
    static constexpr UINT kKnownId = 424;
};

// A missing manager and a missing string have different placeholders, so the two can be told apart
// on screen. The last check goes through the process's own lookup, where only a non-null result is
// required.
TEST(LocalizedString, IsNeverNull)
{
    CFakeLanguageMgr languageMgr;
    EXPECT_EQ(std::u16string(GetLocalizedStringFrom(nullptr, CFakeLanguageMgr::kKnownId)), u"<no language>");
    EXPECT_EQ(std::u16string(GetLocalizedStringFrom(&languageMgr, CFakeLanguageMgr::kKnownId)), u"NEAR");
    EXPECT_EQ(std::u16string(GetLocalizedStringFrom(&languageMgr, 1)), kMissingLocalizedText);
    EXPECT_NE(GetLocalizedString(1), nullptr);
}

}  // namespace
