// How the first bytes of a file decide its encoding and its reader.

#include <gtest/gtest.h>

#include <iterator>
#include <typeinfo>
#include <vector>

#include "Wordmill/interpret/text/DataInterpreterReaderDBCS.h"
#include "Wordmill/interpret/text/DataInterpreterReaderRaw.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF16.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF8.h"
#include "Wordmill/interpret/text/EncodingDetection.h"
#include "platform/CodePage.h"
#include "text/reading/ReadingFixtures.h"

namespace {

using namespace reading_test;

// KindOf turns the reader object it gets into one of these values and NameOf turns a value into
// words, so a failed comparison prints "raw" against "UTF-8" and not two numbers.
enum class Reader { Raw, Dbcs, Utf8, Utf16 };

const char* NameOf(Reader reader)
{
    switch (reader) {
        case Reader::Raw:
            return "raw";
        case Reader::Dbcs:
            return "multi-byte";
        case Reader::Utf8:
            return "UTF-8";
        case Reader::Utf16:
            return "UTF-16";
    }
    return "?";
}

// Finds the concrete class by asking the object itself with dynamic_cast. Raw is the answer left
// over: a reader of none of the four classes records a test failure, yet the function still
// returns Raw so that the caller can go on.
Reader KindOf(INTERNAL_IFC::IDataInterpreterReader& reader)
{
    if (dynamic_cast<CDataInterpreterReaderUTF16*>(&reader))
        return Reader::Utf16;
    if (dynamic_cast<CDataInterpreterReaderUTF8*>(&reader))
        return Reader::Utf8;
    if (dynamic_cast<CDataInterpreterReaderDBCS*>(&reader))
        return Reader::Dbcs;
    EXPECT_NE(dynamic_cast<CDataInterpreterReaderRaw*>(&reader), nullptr);
    return Reader::Raw;
}

// The first characters the reader delivers, as UTF-16 (narrow bytes widened one by one).
std::u16string FirstCharacters(INTERNAL_IFC::IDataInterpreterReader& reader)
{
    // One read of 64 bytes yields at most 32 wide or 64 narrow characters, so expected texts must
    // stay within that. A reader that delivers narrow bytes is not decoded: C3 A9 comes out as the
    // two characters U+00C3 U+00A9, which is how the table tells a raw reader from a UTF-8 one.
    unsigned char buffer[64] = {};
    int bytes = 0;
    reader.Read(buffer, sizeof buffer, &bytes);
    std::u16string out;
    if (reader.GetCodePage() == INTERNAL_IFC::kReaderDeliversWide)
        for (int i = 0; i + 1 < bytes; i += 2)
            out += static_cast<char16_t>(buffer[i] | buffer[i + 1] << 8);
    else
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char16_t>(buffer[i]);
    return out;
}

std::string Repeat(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(EncodingDetection, MarksDeclarationsAndTheUtf8TestChooseTheReader)
{
    // Rows that request page 0 and expect the raw reader rest on this page. On a machine with
    // another ANSI page the test stops here and does not report misleading rows.
    ASSERT_EQ(GetACP(), 1252u) << "the table expects a single-byte ANSI code page";
    const std::string xml = "<?xml version=\"1.0\" ENCODING=\"UTF-8\"?><a>\xC3\xA9</a>";
    // Ten accents are more than the eight that suffice in the row without a mark, yet the raw
    // reader is expected: a declaration with blanks around the equals sign is not matched, and its
    // presence still keeps the UTF-8 test from running.
    const std::string xmlBlanks = "<?xml version=\"1.0\" encoding = \"utf-8\"?><a>" + Repeat("\xC3\xA9", 10) + "</a>";
    // The 130 blanks put "encoding" at offset 135, beyond the part searched for it. The text is
    // pure ASCII, so the bytes give no other hint of UTF-8.
    const std::string xmlLate = "<?xml" + std::string(130, ' ') + "encoding=\"utf-8\"?>";
    // Bytes containing zeros are built with an explicit length, because a plain literal would end
    // at the first zero. The little-endian literal is split after FE since "A" is a hex digit and
    // would be swallowed by the escape before it.
    const struct {
        const char* name;
        std::string bytes;
        int requested;
        bool detection;
        int codePage;
        Reader reader;
        std::u16string first;
    } cases[] = {
        {"empty file", "", 0, true, 0, Reader::Raw, u""},
        {"plain ASCII", "plain text", 0, true, 0, Reader::Raw, u"plain text"},
        {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", 0, true, CP_UTF8, Reader::Utf8, u"\u00E9t\u00E9"},
        {"UTF-8 mark beats the request", "\xEF\xBB\xBFx", 1252, false, CP_UTF8, Reader::Utf8, u"x"},
        {"XML declaration in capitals", xml, 0, true, CP_UTF8, Reader::Utf8, u"<?xml version"},
        {"XML declaration with blanks skips the test", xmlBlanks, 0, true, 0, Reader::Raw, u"<?xml version"},
        {"XML declaration too late", xmlLate, 0, true, 0, Reader::Raw, u"<?xml  "},
        {"UTF-8 mark before a declaration", "\xEF\xBB\xBF<?xml encoding=\"x\"?>", 0, true, CP_UTF8, Reader::Utf8,
         u"<?xml"},
        {"Latin-1 accent then blank", "caf\xE9 au lait", 0, true, 0, Reader::Raw, u"caf\u00E9 au lait"},
        {"UTF-8 without mark", Repeat("\xC3\xA9", 8), 0, true, CP_UTF8, Reader::Utf8, u"\u00E9\u00E9"},
        {"UTF-8 test off", Repeat("\xC3\xA9", 8), 0, false, 0, Reader::Raw, u"\u00C3\u00A9"},
        {"requested page skips the test", Repeat("\xC3\xA9", 8), 1252, true, 1252, Reader::Raw, u"\u00C3\u00A9"},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "A\0B\0",
                     6),
         0, true, kCodePageUtf16, Reader::Utf16, u"AB"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0A\0B", 6), 0, true, kCodePageUtf16, Reader::Utf16, u"AB"},
        {"UTF-32 mark read as UTF-16", std::string("\xFF\xFE\0\0A\0\0\0", 8), 0, true, kCodePageUtf16, Reader::Utf16,
         std::u16string(u"\0A\0", 3)},
        {"multi-byte page", "\x82\xA0", 932, true, 932, Reader::Dbcs, u"\u3042"},
    };
    // Each file is decided by its own bytes alone: backwards, every case follows a longer one.
    const size_t count = std::size(cases);
    std::vector<size_t> order;
    // Indices run up and then down: three cases would give 0 1 2 2 1 0.
    for (size_t i = 0; i < 2 * count; ++i)
        order.push_back(i < count ? i : 2 * count - 1 - i);
    for (const size_t index : order) {
        const auto& c = cases[index];
        auto config = MakeConfig(kDefaultMaxLineLength);
        if (!c.detection)
            config->SetUtf8Detection(0, kDefaultUtf8MinSequences);
        std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> reader;
        // No row expects this value, so a call that succeeds without setting the code page fails
        // the comparison, also in the rows that expect 0.
        int codePage = 12345;
        const auto stream = MakeStream(ToBytes(c.bytes));
        // Any success code will do. The two assertions end the test on failure because the lines
        // below dereference the reader.
        ASSERT_GE(CreateReaderForStream(*config, stream, c.requested, false, &reader, &codePage), 0) << c.name;
        ASSERT_TRUE(reader) << c.name;
        EXPECT_EQ(codePage, c.codePage) << c.name;
        EXPECT_STREQ(NameOf(KindOf(*reader)), NameOf(c.reader)) << c.name;
        // Rows list just the beginning of the text, so the delivered text is cut to that length.
        // If the reader delivers less than the row lists, the comparison fails. For the empty file
        // the expected length is 0 and this line checks nothing.
        EXPECT_EQ(FirstCharacters(*reader).substr(0, c.first.size()), c.first) << c.name;
    }
}

// Passing true as the fourth argument asks for the validating reader. The reported code page is
// UTF-8 in each row, even where the text itself is converted by the ANSI page, so callers cannot
// learn of the fallback from it. The first row needs an ANSI page that maps E9 and E8 as 1252
// does.
TEST(EncodingDetection, ValidatingUtf8ReaderFallsBackToTheAnsiPage)
{
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"caf\xE9 cr\xE8me", u"caf\u00E9 cr\u00E8me"},          // not UTF-8: the ANSI code page
        {"caf\xC3\xA9 cr\xC3\xA8me", u"caf\u00E9 cr\u00E8me"},  // UTF-8
        {"plain", u"plain"},                                    // no multi-byte text: UTF-8
    };
    for (const auto& c : cases) {
        std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> reader;
        int codePage = 0;
        ASSERT_GE(CreateReaderForStream(*MakeConfig(kDefaultMaxLineLength), MakeStream(ToBytes(c.bytes)), CP_UTF8, true,
                                        &reader, &codePage),
                  0);
        EXPECT_EQ(codePage, static_cast<int>(CP_UTF8));
        EXPECT_EQ(FirstCharacters(*reader), c.text);
    }
}

// A stream at its start is read once for the whole decision. The UTF-8 test looks at the file's first
// bytes wherever the stream stood; here the bytes after position 16 would tell otherwise.
TEST(EncodingDetection, ReadsTheStartOnceAndTestsUtf8FromTheFirstByte)
{
    // The first 16 bytes are eight valid sequences and speak for UTF-8; the 100 FF bytes after
    // them speak against it. A test begun at position 16 would see nothing but FF.
    const std::string bytes = Repeat("\xC3\xA9", 8) + Repeat("\xFF", 100);
    for (const LONGLONG position : {0, 16}) {
        const auto stream = MakeStream(ToBytes(bytes));
        ASSERT_EQ(stream->Seek(position, STREAM_SEEK_SET, nullptr), S_OK);
        std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> reader;
        int codePage = 0;
        ASSERT_GE(CreateReaderForStream(*MakeConfig(kDefaultMaxLineLength), stream, 0, false, &reader, &codePage), 0);
        EXPECT_EQ(codePage, static_cast<int>(CP_UTF8)) << position;
        // The stream counts successful reads. Starting at 16 costs one more, since the bytes read
        // there are not the file's first ones.
        EXPECT_EQ(stream->reads, position == 0 ? 1 : 2) << position;
    }
}

// A reader that could not seek to the start of its text would hand out the mark, or skip text.
TEST(EncodingDetection, FailedReadOrSeekIsReturnedAndNoReaderMade)
{
    const struct {
        const char* what;
        std::string bytes;
        bool failReads;
    } cases[] = {
        {"a failed read", "abc", true},
        {"a failed seek back for the UTF-8 test", "abc", false},
        {"a failed seek of the reader past the mark",
         std::string("\xFF\xFE"
                     "a\0",
                     4),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stream = MakeStream(ToBytes(c.bytes));
        stream->failReads = c.failReads;
        // Each row injects exactly one kind of failure. With the seek failing, "abc" is read but
        // cannot be rewound for the UTF-8 test, while the row with a mark needs no such test and
        // fails when its reader is positioned at offset 2.
        stream->failSeeks = !c.failReads;
        std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> reader;
        // On failure the output must keep this value, and the stream's own error code must come
        // back unchanged.
        int codePage = 77;
        EXPECT_EQ(CreateReaderForStream(*MakeConfig(kDefaultMaxLineLength), stream, 0, false, &reader, &codePage),
                  CMemoryStream::kInjectedFailure);
        EXPECT_FALSE(reader);
        EXPECT_EQ(codePage, 77);
    }
}

TEST(EncodingDetection, Utf8LikelihoodJudgesTheShapeOfTheBytes)
{
    const std::string eightThenGarbage = Repeat("\xC3\xA9", 8) + Repeat("\xFF", 100);
    // The minimum is the number of valid sequences at which the answer is given early. At 8 the
    // garbage is never weighed; at 9 the scan goes on and 100 bad bytes outvote eight good
    // sequences. A minimum of 100 keeps the early answer out of the rows about proportions: with
    // ten sequences, three errors are tolerated and four are not.
    const struct {
        const char* name;
        std::string bytes;
        int minimum;
        int answer;
    } cases[] = {
        {"empty", "", 8, kNoMultiByteText},
        {"ASCII", "just ascii", 8, kNoMultiByteText},
        {"accent then blank", "caf\xE9 x", 8, kUtf8Unlikely},
        {"decides at the eighth sequence", eightThenGarbage, 8, kUtf8Likely},
        {"the same without the early decision", eightThenGarbage, 9, kUtf8Unlikely},
        {"F4 is no lead byte", "\xF4\x80\x80\x80", 8, kUtf8Unlikely},
        {"cut off at the end counts as valid", "ab\xE2\x82", 8, kUtf8Likely},
        {"overlong forms pass", "\xC0\x80", 8, kUtf8Likely},
        {"three errors in ten", Repeat("\xC3\xA9", 10) + "\xFF\xFF\xFF", 100, kUtf8Likely},
        {"four errors in ten", Repeat("\xC3\xA9", 10) + "\xFF\xFF\xFF\xFF", 100, kUtf8Unlikely},
        {"bad byte inside a sequence is consumed", "\xE2\xC3\xA9", 100, kUtf8Unlikely},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUtf8Likelihood(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                    static_cast<int>(c.bytes.size()), c.minimum),
                  c.answer)
            << c.name;
}

TEST(EncodingDetection, LowerCaseAsciiChangesOnlyAtoZ)
{
    // C0 and DE are capital letters in page 1252, and their small forms lie 0x20 higher, just as
    // in ASCII. A conversion that followed the locale would change them, so they must come back as
    // they were.
    std::string text = "ENCODING=\"UTF-8\" \xC0\xDE";
    LowerCaseAscii(text);
    EXPECT_EQ(text, "encoding=\"utf-8\" \xC0\xDE");
}

}  // namespace
