/*
 * Checks which markers CEmbeddedMarkerScanner finds in a text for a given prefix, where a marker
 * is the prefix, a dash, digits and a closing number sign.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Wordmill/interpret/convert/EmbeddedMarkers.h"

namespace {

// Each search resumes at the end of the marker before it, so end must move forward on every hit
// for the loop to finish.
std::vector<std::u16string> Markers(std::u16string_view prefix, std::u16string_view text)
{
    const CEmbeddedMarkerScanner scanner(prefix);
    std::vector<std::u16string> found;
    for (size_t start = 0, end = 0, from = 0; scanner.Find(text, from, &start, &end); from = end)
        found.emplace_back(text.substr(start, end - start));
    return found;
}

TEST(EmbeddedMarkers, APrefixIsFoundIgnoringCaseAsPlainTextBeforeItsNumber)
{
    struct Case {
        const char16_t* prefix;
        const char16_t* text;
        std::vector<std::u16string> markers;
    };
    // In the last case P-1 lacks its number sign, and the P that breaks it off must still start
    // the next marker.
    const Case cases[] = {
        {u"P", u"A P-1# B p-22#C P-#  P-3 P-4#", {u"P-1#", u"p-22#", u"P-4#"}},
        {u"aab", u"aaab-1#aab-2#", {u"aab-1#", u"aab-2#"}},      // a start inside a partial match
        {u"abab", u"ababab-7#", {u"abab-7#"}},                   // the prefix overlaps itself
        {u"R(1).", u"R(1).-3# R1x-4#", {u"R(1).-3#"}},           // no pattern characters
        {u"", u"x-1#--2#", {u"-1#", u"-2#"}},                    // no prefix at all
        {u"Doc", u"DOC-\u0661\u0662#", {u"DOC-\u0661\u0662#"}},  // any decimal digits
        {u"P", u"P-1P-2#", {u"P-2#"}},
    };
    for (const Case& c : cases) {
        // Narrowing by iterators is good enough for a trace label; the comparison uses the wide
        // text.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(Markers(c.prefix, c.text), c.markers);
    }
}

}  // namespace
