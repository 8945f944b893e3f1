// The translation file and the process-wide list it publishes, also while other threads translate.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/CharTranslationFile.h"
#include "Wordmill/interpret/text/DataTranslator.h"
#include "text/TranslationListGuard.h"
#include "wordmill/Error.h"

namespace {

// Makes a new translator for each call, so the result shows the list in force at that moment. The
// check is an EXPECT because an ASSERT cannot return from a function with a result.
std::u16string Translate(std::u16string_view text)
{
    CDataTranslator<WCHAR> translator(kDefaultTranslationOptions, false, 0);
    CStringW out;
    EXPECT_EQ(ApplyTranslatorToString(translator, CStringW(text), &out), S_OK);
    return out.str();
}

TEST(CharTranslationFile, TakesTheFirstCharacterOfEachCompletePair)
{
    const CStringW text(
        u"<?xml version=\"1.0\"?>\n"
        u"<translate>\n"
        u"  <char from=\"\u00E4bc\" to=\"a\"/>\n"     // only the first character of a longer value
        u"  <char from=\"&amp;\" to=\"+\"/>\n"        // entities are decoded first
        u"  <char from=\"q\" to=\"\"/>\n"             // empty value: skipped
        u"  <char from=\"r\"/>\n"                     // missing value: skipped
        u"  <other from=\"\U0001F600\" to=\"e\"/>\n"  // any following sibling counts; one UTF-16 unit
        u"</translate>\n");
    const auto pairs = ParseCharTranslationText(text);
    // Three of the five elements give a pair, in document order. U+1F600 is D83D DE00 in UTF-16,
    // and just the first unit is kept.
    const std::vector<CharTranslationPair> expected = {{0x00E4, u'a'}, {u'&', u'+'}, {0xD83D, u'e'}};
    EXPECT_EQ(pairs, expected);
}

TEST(CharTranslationFile, DocumentsWithoutPairsGiveAnEmptyList)
{
    EXPECT_TRUE(ParseCharTranslationText(CStringW(u"<other><char from=\"a\" to=\"b\"/></other>")).empty());
    // No pair is read until a char element is found, so x alone gives nothing, although an element
    // of another name counts when it follows a char, as in the test above.
    EXPECT_TRUE(ParseCharTranslationText(CStringW(u"<translate><x from=\"a\" to=\"b\"/></translate>")).empty());
}

TEST(CharTranslationFile, TextThatIsNotXmlLeavesTheListInForce)
{
    TranslationListGuard guard;
    // Puts a known list in force, so that "unchanged" can be told from "emptied" at the end.
    ApplyCharTranslationText(CStringW(u"<translate><char from=\"a\" to=\"b\"/></translate>"));
    const std::uint32_t generation = GetCharTranslationGeneration();
    for (const char16_t* bad : {u"", u"not xml at all", u"<translate><char from=\"a\"></translate>"}) {
        // Caught by hand because both the result code and the context of the exception are
        // checked.
        try {
            ApplyCharTranslationText(CStringW(bad));
            ADD_FAILURE() << "accepted bad text";
        } catch (const CCP_Exception& e) {
            EXPECT_EQ(e.GetHResult(), kInconsistentData);
            EXPECT_EQ(e.GetContext(), u"Parsing translation file xml");
        }
    }
    // The text is parsed before anything is published: neither the generation nor the mapping of a
    // to b has moved.
    EXPECT_EQ(GetCharTranslationGeneration(), generation);
    EXPECT_EQ(Translate(u"a"), u"b");
}

TEST(CharTranslationFile, SecondFileReplacesTheFirst)
{
    TranslationListGuard guard;
    const std::uint32_t generation = GetCharTranslationGeneration();
    ApplyCharTranslationText(
        CStringW(u"<translate><char from=\"a\" to=\"1\"/><char from=\"b\" to=\"2\"/></translate>"));
    ApplyCharTranslationText(CStringW(u"<translate><char from=\"b\" to=\"3\"/></translate>"));
    // Each applied file raises the generation by one, so users of the list can notice the change.
    EXPECT_EQ(GetCharTranslationGeneration(), generation + 2);
    // Lists are not merged: a was mapped to 1 by the first file but has no entry in the second, so
    // it passes through unchanged.
    EXPECT_EQ(Translate(u"ab"), u"a3");
}

// A list is published whole: a translator made while another thread replaces the list sees one list
// or the other, never a table half rebuilt.
TEST(CharTranslationFile, TranslatorsSeeWholeListsWhileAnotherThreadReplacesThem)
{
    TranslationListGuard guard;
    const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz";
    // Both lists map the same letters but share no target character, so a table mixed from the two
    // gives a text equal to neither.
    std::vector<CharTranslationPair> upper, digits;
    for (const char16_t c : letters) {
        upper.push_back({c, static_cast<WCHAR>(c - u'a' + u'A')});
        // The digits repeat after ten letters: a gives 0, j gives 9, k gives 0 again and z gives
        // 5.
        digits.push_back({c, static_cast<WCHAR>(u'0' + (c - u'a') % 10)});
    }
    std::u16string upperText, digitText;
    for (size_t i = 0; i < letters.size(); ++i) {
        upperText += upper[i].to;
        digitText += digits[i].to;
    }
    // Published before the writer starts; otherwise the first translation could meet the list from
    // before this test and count as mixed.
    ReplaceCharTranslationList(upper);

    constexpr int kReplacements = 2000;
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; i < kReplacements; ++i)
            ReplaceCharTranslationList(i % 2 ? upper : digits);
        done = true;
    });
    int translations = 0;
    bool mixed = false;
    // The second condition makes sure of at least one translation even if the writer finishes
    // before this loop begins.
    while (!done || translations == 0) {
        const std::u16string out = Translate(letters);
        mixed = mixed || (out != upperText && out != digitText);
        ++translations;
    }
    // Joined before the checks, since destroying a thread that is still joinable ends the process.
    writer.join();
    EXPECT_FALSE(mixed);
    EXPECT_GT(translations, 0);
}

}  // namespace
