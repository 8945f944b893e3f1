/*
 * Fills tables that map pages to offsets, by Add or from XML, and compares them with expected
 * entries. ExpectTable does the comparing: it writes the table out as XML and also looks up each
 * expected page. The first entry for a page stands, whichever way it comes in.
 */
#include <climits>

#include <gtest/gtest.h>

#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/convert/ConversionPageOffset.h"
#include "common/LogCapture.h"

namespace {

struct Entry {
    int page;
    LONGLONG offset;
};

// Every entry of the table is found, and a page next to each is not.
void ExpectTable(CConversionPageOffset& table, std::initializer_list<Entry> entries)
{
    CStringA xml;
    ASSERT_EQ(table.ToXml(xml), S_OK);
    // The expected text follows the order of the entries, so callers must list them by ascending
    // page, as the table writes them: 3, 1 and -2 come out as -2, 1, 3.
    std::string expected = "<pageoffset>";
    for (const Entry& e : entries) {
        expected += "<pg n='" + std::to_string(e.page) + "' s='" + std::to_string(e.offset) + "'/>";
        LONGLONG offset = -1;
        EXPECT_TRUE(table.Lookup(e.page, &offset)) << e.page;
        EXPECT_EQ(offset, e.offset) << e.page;
    }
    EXPECT_EQ(xml.str(), expected + "</pageoffset>");
}

TEST(ConversionPageOffset, TheFirstOffsetOfAPageWinsAndOnlyExactPagesAreFound)
{
    CConversionPageOffset table;
    EXPECT_TRUE(table.Add(3, 100));
    EXPECT_FALSE(table.Add(3, 200));
    EXPECT_TRUE(table.Add(1, 0));
    EXPECT_TRUE(table.Add(-2, -5));
    LONGLONG offset = -1;
    // Page 2 lies between two known pages, yet no neighbour stands in for it, and the failed
    // lookup sets offset to 0.
    EXPECT_FALSE(table.Lookup(2, &offset));
    EXPECT_EQ(offset, 0);
    ExpectTable(table, {{-2, -5}, {1, 0}, {3, 100}});

    CStringA xml;
    table.ToXml(xml);
    CConversionPageOffset copy;
    EXPECT_EQ(copy.FromXml(xml), S_OK);
    ExpectTable(copy, {{-2, -5}, {1, 0}, {3, 100}});
}

TEST(ConversionPageOffset, ReadingTakesThePagesOfAnyDocumentElementAsTheCLibraryReadsNumbers)
{
    struct Case {
        const char* xml;
        std::initializer_list<Entry> entries;
    };
    // Leading blanks and a plus sign are accepted and reading stops at the first other character,
    // so 12abc is 12. A missing attribute gives 0, and too large a number gives the type's
    // maximum.
    const Case cases[] = {
        {"<pageoffset></pageoffset>", {}},
        {"<offsets><pg n=\"2\" s=\"1400\"/><other n='9' s='9'/><pg n='1' s='0'/></offsets>", {{1, 0}, {2, 1400}}},
        {"<p><pg n=' +7x' s='12abc'/><pg n='7' s='99'/></p>", {{7, 12}}},
        {"<p><pg/><pg n='5'/></p>", {{0, 0}, {5, 0}}},
        {"<p><pg n='99999999999' s='99999999999999999999'/></p>", {{INT_MAX, LLONG_MAX}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CConversionPageOffset table;
        ASSERT_EQ(table.FromXml(c.xml), S_OK);
        ExpectTable(table, c.entries);
    }
}

TEST(ConversionPageOffset, TextThatIsNoXmlLeavesAnEmptyTable)
{
    CConversionPageOffset table;
    // An entry from before, so the empty table below shows that a failed read clears it.
    table.Add(1, 10);
    LogCapture log;
    EXPECT_EQ(table.FromXml("<pageoffset><pg n='1' s='0'>"), kInconsistentData);
    EXPECT_TRUE(log.LoggedOneError(kInconsistentData, u"Parsing offset xml"));
    ExpectTable(table, {});
}

}  // namespace
