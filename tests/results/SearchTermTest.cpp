/*
 * Checks the search term manager from two sides: the terms, which it creates on request and finds
 * by key or by text, and the colours attached to them. A test that needs a manager builds its own,
 * so indexes start at 0 again. Colours come from a repeating set of defaults that a stored setting
 * can override. FakeConfig plays the store and exposes both its values and the reads made of it,
 * so that a test can check keys and defaults as well as results.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "Wordmill/results/SearchTermMgr.h"
#include "wordmill/Hits.h"
#include "wordmill/HostServices.h"

namespace {

using INTERNAL_IFC::ISearchTerm;

// Values are found by the exact pair of section and key, so a setting placed under another section
// would be missed and the default returned.
constexpr char16_t kSection[] = u"Window Settings";

// A configuration store of ints that records what was asked of it.
class FakeConfig final : public INTERNAL_IFC::IConfigDataMgr {
public:
    void SaveToString(std::u16string*) override {}
    void LoadFromString(const std::u16string&) override {}
    bool GetBool(const std::u16string&, const std::u16string&, bool defaultValue) override { return defaultValue; }
    int GetInt(const std::u16string& section, const std::u16string& key, int defaultValue) override
    {
        // The request is noted before the lookup, so the list holds the default offered even when
        // a stored value wins.
        reads.emplace_back(key, defaultValue);
        const auto found = ints.find({section, key});
        return found == ints.end() ? defaultValue : found->second;
    }
    std::u16string GetString(const std::u16string&, const std::u16string&, const std::u16string& value) override
    {
        return value;
    }
    void SetBool(const std::u16string&, const std::u16string&, bool) override {}
    void SetInt(const std::u16string& section, const std::u16string& key, int value) override
    {
        ints[{section, key}] = value;
    }

    std::map<std::pair<std::u16string, std::u16string>, int> ints;
    std::vector<std::pair<std::u16string, int>> reads;  // key, default
};

// The keys come in the order in which GetTerms lists the terms, so comparing the result also
// checks the sorting.
std::vector<CStringW> Keys(CSearchTermMgr& mgr)
{
    std::vector<std::shared_ptr<ISearchTerm>> terms;
    mgr.GetTerms(terms);
    std::vector<CStringW> keys;
    keys.reserve(terms.size());
    for (const auto& term : terms)
        keys.push_back(term->GetKey());
    return keys;
}

TEST(SearchTerms, OneTermPerKeyNumberedInOrderOfFirstRequest)
{
    CSearchTermMgr mgr;
    const auto apple = mgr.AddTerm(u"R:T0", u"apple");
    // A second request for a taken key returns the term already there and drops the new text. The
    // next new key gets index 1 below, so the repeat used up no number.
    EXPECT_EQ(mgr.AddTerm(u"R:T0", u"pear"), apple);
    EXPECT_EQ(apple->GetText(), u"apple");
    EXPECT_EQ(apple->GetIndex(), 0);
    EXPECT_EQ(apple->GetState(), HitStatus::Confirmed);
    EXPECT_EQ(apple->GetColor(), nullptr);

    INTERNAL_IFC::ISearchTermProvider& provider = mgr;
    const auto pear = provider.GetSearchTerm(u"r:t0", u"pear");
    EXPECT_NE(pear, apple) << "keys are case-sensitive";
    EXPECT_EQ(pear->GetIndex(), 1);
    EXPECT_EQ(pear->GetKey(), u"r:t0");

    EXPECT_EQ(mgr.FindTerm(u"R:T0"), apple);
    EXPECT_EQ(mgr.FindTerm(u"r:T0"), nullptr);
}

TEST(SearchTerms, ListedAndSearchedInKeyOrder)
{
    CSearchTermMgr mgr;
    mgr.AddTerm(u"b", u"same");
    mgr.AddTerm(u"a", u"other");
    const auto first = mgr.AddTerm(u"B", u"same");
    EXPECT_EQ(Keys(mgr), (std::vector<CStringW>{u"B", u"a", u"b"})) << "ordinal: upper case first, not by index";
    // Two terms hold this text. The search goes by key, so B is found before b although b was
    // added first.
    EXPECT_EQ(mgr.FindTermByText(u"same"), first);
    EXPECT_EQ(mgr.FindTermByText(u"Same"), nullptr);

    std::vector<std::shared_ptr<ISearchTerm>> out{first};
    mgr.GetTerms(out);
    EXPECT_EQ(out.size(), 4u) << "appended, not cleared";
}

TEST(SearchTerms, DefaultColoursRepeatByIndex)
{
    CSearchTermMgr mgr;
    // The defaults repeat every ten, so 13 gives the colour of 3 and -10 that of 0. The remainder
    // keeps its sign: -3 and -21 leave -3 and -1, which both get 0xFCD3AC.
    const std::pair<int, COLORREF> cases[] = {
        {0, 0x92BFFC}, {9, 0xF7ED94}, {13, 0x00BFBF}, {-3, 0xFCD3AC}, {-10, 0x92BFFC}, {-21, 0xFCD3AC},
    };
    for (const auto& [index, color] : cases)
        EXPECT_EQ(mgr.GetDefaultTermColor(index), color) << index;
}

TEST(SearchTerms, ColoursLoadByColourNumberAndSaveByIndex)
{
    CSearchTermMgr mgr;
    const auto config = std::make_shared<FakeConfig>();
    const auto color = mgr.CreateTermColor(config, 12);
    // Index 12 is reduced to 2 for the key as well as for the default, while the key of the
    // highlight colour carries no number.
    EXPECT_EQ(config->reads,
              (std::vector<std::pair<std::u16string, int>>{{u"TermBackColor2", 0xEE94D4}, {u"HighlightColor", 0}}));
    EXPECT_EQ(color->GetBackColor(), 0xEE94D4u);
    EXPECT_TRUE(color->IsEnabled());
    EXPECT_TRUE(color->IsModified()) << "loading changed the colour from 0";

    config->reads.clear();
    mgr.CreateTermColor(config, -13);
    EXPECT_EQ(config->reads.front(), (std::pair<std::u16string, int>{u"TermBackColor-3", 0xFCD3AC}));

    color->SetBackColor(0x123456);
    mgr.SaveTermColor(config, 12, color);
    EXPECT_EQ(config->ints.at({kSection, u"TermBackColor12"}), 0x123456);
    EXPECT_EQ(config->ints.size(), 1u) << "the highlight colour is not written";
    // The value just saved under TermBackColor12 is not seen here, because this reads
    // TermBackColor2, which is unset.
    EXPECT_EQ(mgr.CreateTermColor(config, 12)->GetBackColor(), 0xEE94D4u) << "loading reduces the index";
}

TEST(SearchTerms, EveryTermGetsItsColourOnce)
{
    CSearchTermMgr mgr;
    const auto first = mgr.AddTerm(u"k0", u"one");
    const auto second = mgr.AddTerm(u"k1", u"two");
    const auto config = std::make_shared<FakeConfig>();
    // Only index 1 has a stored back colour, so the first term, at index 0, shows its default
    // while the second shows the stored value.
    config->ints[{kSection, u"TermBackColor1"}] = 0x010203;
    config->ints[{kSection, u"HighlightColor"}] = 0x0000FF;

    mgr.LoadTermColors(config);
    const auto held = first->GetColor();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetBackColor(), 0x92BFFCu);
    EXPECT_EQ(second->GetColor()->GetBackColor(), 0x010203u);
    EXPECT_EQ(second->GetColor()->GetHighlightColor(), 0x0000FFu);

    mgr.SetAllTermColors(0xAAAAAA, 0xBBBBBB);
    EXPECT_EQ(first->GetColor(), held) << "an attached colour is reused";
    EXPECT_EQ(held->GetBackColor(), 0xAAAAAAu);
    EXPECT_EQ(held->GetHighlightColor(), 0xBBBBBBu);

    // No colours were loaded into this manager, so setting them has to create and attach one
    // first.
    CSearchTermMgr fresh;
    const auto bare = fresh.AddTerm(u"k", u"t");
    fresh.SetAllTermColors(1, 2);
    ASSERT_NE(bare->GetColor(), nullptr);
    EXPECT_EQ(bare->GetColor()->GetBackColor(), 1u);
}

TEST(SearchTerms, ModifiedOnlyByAChange)
{
    // A new colour starts disabled with both values 0, so the first three calls set what is
    // already there.
    CSearchTermMgr::CSearchTermColor color;
    color.SetBackColor(0);
    color.SetHighlightColor(0);
    color.SetEnabled(false);
    EXPECT_FALSE(color.IsModified());
    EXPECT_FALSE(color.IsEnabled());
    color.SetHighlightColor(5);
    EXPECT_TRUE(color.IsModified());
    color.SetHighlightColor(0);
    EXPECT_TRUE(color.IsModified()) << "nothing clears the flag";
}

TEST(SearchTerms, WithoutAConfigurationColoursAreTheDefaults)
{
    CSearchTermMgr mgr;
    const auto color = mgr.CreateTermColor(nullptr, 4);
    EXPECT_EQ(color->GetBackColor(), 0x9E9CEAu);
    EXPECT_EQ(color->GetHighlightColor(), 0u);
    // No expectation follows: the call just has to return when there is no store to write to.
    mgr.SaveTermColor(nullptr, 4, color);
}

}  // namespace
