/*
 * Checks the file object a load gives out: its display path, the cached files it reaches through
 * its item, its error form and its text size. The fake item counts and records what it is asked; a
 * bare item and a null one cover the cases where there is nothing to ask.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Fakes.h"
#include "Wordmill/interpret/text/OpenFile.h"

namespace {

using INTERNAL_IFC::kCachedMetaFile;
using INTERNAL_IFC::kCachedTextFile;

TEST(OpenFile, TheDisplayPathGivenIsKeptElseTheItemIsAskedOnce)
{
    const auto item = std::make_shared<fakes::Item>();
    COpenFile given(item, u"C:\\a.txt", u"", 0, u"shown as");
    EXPECT_EQ(given.GetDisplayPath(), u"shown as");
    EXPECT_EQ(item->displayNameAsked, 0);

    // Null means no display path was given. The item is asked on first use and the answer kept, so
    // two reads leave the count at 1.
    COpenFile asked(item, u"C:\\a.txt", u"", 0, nullptr);
    EXPECT_EQ(asked.GetDisplayPath(), u"Item on display");
    EXPECT_EQ(asked.GetDisplayPath(), u"Item on display");
    EXPECT_EQ(item->displayNameAsked, 1);

    EXPECT_TRUE(COpenFile(std::make_shared<fakes::BareItem>(), u"", u"", 0, nullptr).GetDisplayPath().IsEmpty());
    EXPECT_TRUE(COpenFile(nullptr, u"", u"", 0, nullptr).GetDisplayPath().IsEmpty());
}

TEST(OpenFile, CachedFilesComeFromTheItemsEntry)
{
    std::shared_ptr<INTERNAL_IFC::ITempFile> file;
    // An item with the cache view but no entry answers like one without the view: S_FALSE, not a
    // failure.
    const auto withoutEntry = std::make_shared<fakes::Item>();
    COpenFile noEntry(withoutEntry, u"C:\\a.txt", u"", 0, nullptr);
    EXPECT_EQ(noEntry.GetCachedMetaFile(&file), S_FALSE);
    EXPECT_EQ(noEntry.GetCachedTextFile(&file), S_FALSE);
    EXPECT_EQ(COpenFile(std::make_shared<fakes::BareItem>(), u"", u"", 0, nullptr).GetCachedTextFile(&file), S_FALSE);

    const auto item = std::make_shared<fakes::Item>();
    item->entry = std::make_shared<fakes::CacheEntry>();
    // Whatever the host's entry answers is passed through.
    constexpr HRESULT kHostsAnswer = MakeHResult(0x00012345);
    // Differs from S_OK and S_FALSE, so it can only have come from the entry.
    item->entry->getFileResult = kHostsAnswer;
    COpenFile cached(item, u"C:\\a.txt", u"", 0, nullptr);
    EXPECT_EQ(cached.GetCachedMetaFile(&file), kHostsAnswer);
    EXPECT_EQ(cached.GetCachedTextFile(&file), kHostsAnswer);
    EXPECT_EQ(item->entry->askedKinds, (std::vector<int>{kCachedMetaFile, kCachedTextFile}));
}

TEST(OpenFile, AnErrorCountsTheNonEmptyPiecesOfItsMessage)
{
    // Empty pieces do not count: "one\r\n\r\ntwo\r\n" splits into "one", an empty piece, "two" and
    // another empty piece, which gives 2.
    const struct {
        const char16_t* message;
        int lines;
    } cases[] = {{u"one\r\ntwo", 2}, {u"", 0}, {u"one", 1}, {u"one\r\n\r\ntwo\r\n", 2}};
    for (const auto& c : cases) {
        const auto file = COpenFile::MakeError(nullptr, c.message);
        EXPECT_TRUE(file->IsError());
        EXPECT_EQ(file->GetText(), c.message);
        EXPECT_EQ(file->GetLineCount(), c.lines) << c.lines;
        EXPECT_TRUE(file->GetPath().IsEmpty());
    }
}

TEST(OpenFile, TextSizeIsInBytesOfUtf16)
{
    COpenFile file(nullptr, u"C:\\a.txt", u"", 0, nullptr);
    // Ten units of 2 bytes give 20. The line count is the one passed in.
    file.SetText(u"0123456789", 1);
    EXPECT_EQ(file.GetTextSize(), 20);
    EXPECT_EQ(file.GetLineCount(), 1);
}

}  // namespace
