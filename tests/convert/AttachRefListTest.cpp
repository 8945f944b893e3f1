/*
 * Loads attachment lists from small XML texts, builds the labels of single entries and checks when
 * the listed files are deleted. A load is judged by its result, by the entries left in the list
 * and, on failure, by the error logged. The deletion test uses real files and covers both an
 * explicit DeleteFiles and the list's destruction.
 */
#include <tinyxml2.h>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "LanguageIds.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/interpret/convert/AttachRefList.h"
#include "common/LogCapture.h"

using hosttest::ScratchFolder;

namespace {

TEST(AttachRefList, AListNeedsAnElementWhoseCountMatchesItsEntries)
{
    struct Case {
        const char* xml;
        HRESULT result;
        size_t entries;
        std::u16string_view context;
    };
    // A count is read as hexadecimal after 0x, and one that is no number passes for an empty list.
    // Entries read before a failure stay, so a missing count or a second file without a path still
    // leaves 1.
    const Case cases[] = {
        {"<attachments count='0x2'><file><path>a</path></file><file><path>b</path></file></attachments>", S_OK, 2, u""},
        {"<attachments><file><path>a</path></file></attachments>", kInconsistentData, 1,
         u"Checking embedded ref count is valid"},
        {"<attachments count='many'/>", S_OK, 0, u""},
        {"<attachments count='2'><file><path>a</path></file><file><name>b</name></file></attachments>",
         kInconsistentData, 1, u"Checking attachment path"},
        {"<other/>", kInconsistentData, 0, u"Checking attachment element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.xml), tinyxml2::XML_SUCCESS);
        CAttachRefList list;
        LogCapture log;
        // Without an attachments element this passes null, which Load reports as an error.
        EXPECT_EQ(list.Load(document.FirstChildElement("attachments")), c.result);
        EXPECT_EQ(list.size(), c.entries);
        if (FAILED(c.result)) {
            EXPECT_TRUE(log.LoggedOneError(c.result, c.context));
        }
        list.clear();
    }
}

TEST(AttachRefList, AnEntryWithoutTextIsLabelled)
{
    const CStringW embedded(GetLocalizedString(TextId::EmbeddedFile));
    EXPECT_EQ(CAttachRef(u"", u"C:\\x\\a.doc", u"a").GetText(), embedded + u": C:\\x\\a.doc");
    // The trailing # of the reference adds the error label, and the reference takes the place of
    // the path.
    EXPECT_EQ(CAttachRef(u"R-1#", u"C:\\x\\a.doc", u"a").GetText(),
              embedded + u": R-1# (" + GetLocalizedString(TextId::SeverityError) + u")");
}

TEST(AttachRefList, EmptyingTheListDeletesItsFilesAndFilesAlreadyGoneAreNoFailure)
{
    ScratchFolder folder(converttest::LibraryTempFolder());
    folder.Write("a.txt", "a");
    LogCapture log;
    {
        CAttachRefList list;
        list.emplace_back(u"", CStringW(folder.Windows("a.txt")), u"a");
        // Never written, so the empty log at the end shows that a missing file is not reported.
        list.emplace_back(u"", CStringW(folder.Windows("gone.txt")), u"gone");
        list.DeleteFiles();
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(folder.Exists("a.txt"));
        // The file is written again so that the list's destructor, at the end of this block, has
        // one to delete.
        folder.Write("a.txt", "a");
        list.emplace_back(u"", CStringW(folder.Windows("a.txt")), u"a");
    }
    EXPECT_FALSE(folder.Exists("a.txt"));
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
