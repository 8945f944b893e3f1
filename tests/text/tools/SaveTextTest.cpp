/*
 * Writes through CSaveText into a MemoryStream and checks the bytes, the number of writes and the
 * error log. Save, SaveString and SaveWString start a text: they write the encoding's mark, if it
 * has one, and then the encoded text. Append and AppendString write text alone, so a caller who
 * wants the mark has to save before appending. The stream can fail at a chosen write, which shows
 * what stays behind and which calls log.
 */
#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/textutil/SaveText.h"
#include "common/LogCapture.h"

using namespace OUTPUTENCODING;
using toolstest::Bytes;
using toolstest::MemoryStream;

namespace {

struct SaveCase {
    int encoding;
    std::u16string text;
    Bytes saved;   // mark and text
    Bytes append;  // the text "c\u00e9" appended afterwards
};

const SaveCase kSaves[] = {
    {kAnsi, u"ab", {0x61, 0x62}, {0x63, 0xE9}},
    {kUtf16LE, u"ab", {0xFF, 0xFE, 0x61, 0, 0x62, 0}, {0x63, 0, 0xE9, 0}},
    {kUtf16BE, u"ab", {0xFE, 0xFF, 0, 0x61, 0, 0x62}, {0, 0x63, 0, 0xE9}},
    {kUtf8, u"ab", {0xEF, 0xBB, 0xBF, 0x61, 0x62}, {0x63, 0xC3, 0xA9}},
    {kUtf8NoBom, u"ab", {0x61, 0x62}, {0x63, 0xC3, 0xA9}},
    // An empty text still gets its mark.
    {kUtf16LE, u"", {0xFF, 0xFE}, {0x63, 0, 0xE9, 0}},
    {kUtf8, u"", {0xEF, 0xBB, 0xBF}, {0x63, 0xC3, 0xA9}},
    {kAnsi, u"", {}, {0x63, 0xE9}},
};

TEST(SaveText, SaveWritesTheMarkThenTheTextAndAppendsWriteTheTextAlone)
{
    for (const auto& c : kSaves) {
        SCOPED_TRACE(testing::Message() << c.encoding << " '" << c.text.size() << "'");
        CSaveText saver(c.encoding);
        MemoryStream stream;
        EXPECT_EQ(saver.SaveWString(&stream, c.text), S_OK);
        EXPECT_EQ(stream.Written(), c.saved);
        // A fresh stream for the appended part, so a mark written by mistake would show at its
        // start.
        MemoryStream more;
        EXPECT_EQ(saver.Append(&more, u"c\u00e9"), S_OK);
        EXPECT_EQ(saver.AppendString(&more, CStringW(u"c\u00e9")), S_OK);
        Bytes twice = c.append;
        twice.insert(twice.end(), c.append.begin(), c.append.end());
        EXPECT_EQ(more.Written(), twice);
        EXPECT_EQ(more.WriteCalls(), 2);
    }
}

TEST(SaveText, EachPieceIsOneWriteAndNothingIsWrittenForNoText)
{
    CSaveText saver(kUtf8);
    MemoryStream stream;
    // The count cuts abc to ab. Mark and text go out as separate writes, two in all.
    EXPECT_EQ(saver.Save(&stream, u"abc", 2), S_OK);
    EXPECT_EQ(stream.WriteCalls(), 2);
    EXPECT_EQ(stream.Written(), (Bytes{0xEF, 0xBB, 0xBF, 0x61, 0x62}));
    EXPECT_EQ(saver.Append(&stream, u""), S_OK);
    EXPECT_EQ(saver.AppendString(&stream, CStringW()), S_OK);
    EXPECT_EQ(stream.WriteCalls(), 2);
}

TEST(SaveText, AFailingWriteIsReturnedLoggedBySaveAndSilentInAppend)
{
    const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    struct FailCase {
        int failAt;
        const char16_t* context;
        Bytes kept;
    };
    const FailCase cases[] = {
        {0, u"Writing BOM", {}},
        {1, u"Writing out text", {0xFF, 0xFE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        LogCapture log;
        MemoryStream stream;
        // Write 0 is the mark and write 1 the text. A failed mark stops the save before the text;
        // a failed text leaves FF FE in the stream, as nothing is taken back.
        stream.failAt = c.failAt;
        stream.writeResult = kDiskFull;
        EXPECT_EQ(CSaveText(kUtf16LE).SaveString(&stream, CStringW(u"x")), kDiskFull);
        EXPECT_EQ(stream.Written(), c.kept);
        EXPECT_TRUE(log.LoggedOneError(kDiskFull, c.context));
    }
    LogCapture log;
    MemoryStream stream;
    // An append writes no mark, so its text is already write 0.
    stream.failAt = 0;
    stream.writeResult = kDiskFull;
    EXPECT_EQ(CSaveText(kUtf16LE).Append(&stream, u"x"), kDiskFull);
    ASSERT_TRUE(log.HasLog());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(SaveText, ASuccessCodeOfTheTextWriteIsPassedOn)
{
    MemoryStream stream;
    // The stream keeps the bytes when writeResult is a success code, so the text is saved in full
    // and S_FALSE still comes back.
    stream.failAt = 1;
    stream.writeResult = S_FALSE;
    EXPECT_EQ(CSaveText(kUtf8).SaveString(&stream, CStringW(u"ab")), S_FALSE);
    EXPECT_EQ(stream.Written(), (Bytes{0xEF, 0xBB, 0xBF, 0x61, 0x62}));
}

TEST(SaveText, ASaverWithoutAnEncoderOrWithoutAStreamFailsAndWritesNothing)
{
    LogCapture log;
    MemoryStream stream;
    CSaveText unknown(5);
    EXPECT_EQ(unknown.SaveString(&stream, CStringW(u"ab")), kMissingInput);
    EXPECT_EQ(unknown.Append(&stream, u"ab"), kMissingInput);
    EXPECT_EQ(stream.WriteCalls(), 0);
    // Two calls have failed but one error is logged: SaveString logs, Append stays silent.
    EXPECT_TRUE(log.LoggedOneError(kMissingInput, u"output encoder"));

    CSaveText saver(kUtf8);
    EXPECT_EQ(saver.SaveString(nullptr, CStringW(u"ab")), kMissingInput);
    EXPECT_EQ(saver.Append(nullptr, u"ab"), kMissingInput);
    // The null text is found before the mark is written, so the stream stays empty.
    EXPECT_EQ(saver.Save(&stream, nullptr, 3), kMissingInput);
    EXPECT_EQ(stream.WriteCalls(), 0);
}

}  // namespace
