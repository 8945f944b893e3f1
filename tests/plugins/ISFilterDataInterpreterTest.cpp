// Reading a document through a filter: chunks become numbered lines, and filters that misbehave are
// stopped by bounds without losing what was read.

#include <gtest/gtest.h>

#include "PlugInTestSupport.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/plugins/ISFilterDataInterpreter.h"
#include "Wordmill/linelist/SearchLine.h"
#include "platform/ComStream.h"
#include "wordmill/Progress.h"

namespace {

using namespace plugin_tests;
using INTERNAL_IFC::SEARCH_S_END_OF_INPUT;

struct Chunk {
    CHUNK_BREAKTYPE breakType;
    std::u16string text;
    bool value = false;
};

// What a filter does once its chunks are read.
enum class Afterwards { Ends, EmptyTextForever, ValueChunksForever, OversizedText, FailingText };

class CFakeFilter final : public CComObject<IFilter, IPersistStream> {
public:
    CFakeFilter(std::vector<Chunk> chunks, Afterwards afterwards, ULONG piece)
        : chunks_(std::move(chunks)), afterwards_(afterwards), piece_(piece)
    {
    }

    HRESULT Load(IStream* stream) override
    {
        char block[64];
        ULONG read = 0;
        while (stream && SUCCEEDED(stream->Read(block, sizeof block, &read)) && read > 0)
            loaded.append(block, read);
        return S_OK;
    }
    HRESULT Init(ULONG, ULONG, const FULLPROPSPEC*, ULONG* flags) override
    {
        *flags = 0;
        next_ = 0;
        return S_OK;
    }
    HRESULT GetChunk(STAT_CHUNK* chunk) override
    {
        *chunk = STAT_CHUNK{};
        offset_ = 0;
        if (next_ < chunks_.size()) {
            current_ = chunks_[next_++];
        } else if (afterwards_ == Afterwards::Ends) {
            return FILTER_E_END_OF_CHUNKS;
        } else {
            current_ = {CHUNK_NO_BREAK, u"", afterwards_ == Afterwards::ValueChunksForever};
            ++next_;
        }
        chunk->flags = current_.value ? CHUNK_VALUE : CHUNK_TEXT;
        chunk->breakType = current_.breakType;
        return S_OK;
    }
    HRESULT GetText(ULONG* count, WCHAR* buffer) override
    {
        if (offset_ < current_.text.size()) {
            const size_t given = std::min<size_t>({*count - 1, piece_, current_.text.size() - offset_});
            std::copy_n(current_.text.data() + offset_, given, buffer);
            offset_ += given;
            *count = static_cast<ULONG>(given);
            return S_OK;
        }
        const bool pastChunks = next_ > chunks_.size();
        if (pastChunks && afterwards_ == Afterwards::EmptyTextForever) {
            *count = 0;
            return S_OK;
        }
        if (pastChunks && afterwards_ == Afterwards::OversizedText)
            return S_OK;  // *count stays the whole buffer and more than a filter may give
        if (pastChunks && afterwards_ == Afterwards::FailingText)
            return E_ACCESSDENIED;
        *count = 0;
        return FILTER_E_NO_MORE_TEXT;
    }

    std::string loaded;

private:
    std::vector<Chunk> chunks_;
    Afterwards afterwards_;
    ULONG piece_;
    Chunk current_{CHUNK_NO_BREAK, u""};
    size_t next_ = 0;
    size_t offset_ = 0;
};

// Cancelled from the given query on.
class CCancelAfter final : public INTERNAL_IFC::IRunningStatus {
public:
    explicit CCancelAfter(int queries) : left_(queries) {}
    bool IsCancelled() override { return --left_ < 0; }

private:
    int left_;
};

struct Line {
    int number;
    std::u16string text;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << line.number << ":" << std::string(line.text.begin(), line.text.end()).substr(0, 40) << " ("
               << line.text.size() << ")";
}

constexpr ULONG kWholeChunks = 0xFFFF;

class FilterLines : public ::testing::Test {
protected:
    ~FilterLines() override { TakeLogTexts(); }

    CISFilterDataInterpreter& Open(std::vector<Chunk> chunks, Afterwards afterwards = Afterwards::Ends,
                                   ULONG piece = kWholeChunks)
    {
        filter_ = CComPtr<CFakeFilter>::Adopt(new CFakeFilter(std::move(chunks), afterwards, piece));
        interpreter_ = std::make_unique<CISFilterDataInterpreter>(CComPtr<IFilter>(filter_.get()), nullptr);
        EXPECT_EQ(interpreter_->Open(folder_.Write("doc.bin", "document bytes")), S_OK);
        return *interpreter_;
    }

    // The lines up to the end or the first failure, whose code goes to *result.
    static std::vector<Line> Read(CISFilterDataInterpreter& interpreter, HRESULT* result)
    {
        std::vector<Line> lines;
        const auto line = std::make_shared<CSearchLine>(false);
        while ((*result = interpreter.GetNextLine(line)) == S_OK)
            lines.push_back({line->GetLineNumber(), line->TextRecord().GetWideText().str()});
        return lines;
    }

    CComPtr<CFakeFilter> filter_;
    std::unique_ptr<CISFilterDataInterpreter> interpreter_;
    TestFolder folder_;
};

TEST_F(FilterLines, ChunksBecomeNumberedLines)
{
    struct Case {
        std::vector<Chunk> chunks;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        // Only CR ends a line; an empty line is counted, not delivered.
        {{{CHUNK_NO_BREAK, u"a\r\rb\r"}}, {{1, u"a"}, {3, u"b"}}},
        {{{CHUNK_NO_BREAK, u"a\nb"}}, {{1, u"a\nb"}}},
        // A break before any text adds nothing; after the first line each one ends a line.
        {{{CHUNK_EOP, u"x"}, {CHUNK_EOS, u"y"}}, {{1, u"x"}, {2, u"y"}}},
        {{{CHUNK_NO_BREAK, u"x\r"}, {CHUNK_EOP, u"y"}}, {{1, u"x"}, {3, u"y"}}},
        {{{CHUNK_NO_BREAK, u"one"}, {CHUNK_EOW, u"two"}, {CHUNK_NO_BREAK, u"!"}}, {{1, u"one two!"}}},
        {{{CHUNK_NO_BREAK, u"a"}, {CHUNK_NO_BREAK, u"", true}, {CHUNK_EOC, u"b"}}, {{1, u"a"}, {2, u"b"}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        HRESULT result = S_OK;
        EXPECT_EQ(Read(Open(c.chunks), &result), c.lines);
        EXPECT_EQ(result, SEARCH_S_END_OF_INPUT);
        // The end stays the end.
        EXPECT_EQ(Read(*interpreter_, &result), std::vector<Line>{});
        EXPECT_EQ(result, SEARCH_S_END_OF_INPUT);
    }
    EXPECT_EQ(filter_->loaded, "document bytes");
}

TEST_F(FilterLines, LongTextArrivesInPassesAndBoundedPieces)
{
    constexpr size_t kPass = 0x40000;
    constexpr ULONG kPiece = 0x8000;
    const std::u16string longer(kPass + 2 * size_t{kPiece}, u'x');
    HRESULT result = S_OK;
    // A paragraph chunk's break is applied again at each pass; the line read in the first pass is cut
    // at the longest piece, its rest keeps its number.
    std::vector<Line> lines = Read(Open({{CHUNK_EOP, longer}}, Afterwards::Ends, kPiece), &result);
    EXPECT_EQ(lines, (std::vector<Line>{{1, std::u16string(CFilterLineBuilder::kMaxLinePiece, u'x')},
                                        {1, std::u16string(kPiece, u'x')},
                                        {2, std::u16string(kPiece, u'x')}}));
    EXPECT_EQ(result, SEARCH_S_END_OF_INPUT);

    // Text that never breaks comes in pieces of one line number rather than as one growing line.
    const std::u16string endless(3 * CFilterLineBuilder::kMaxLinePiece + 1, u'y');
    lines = Read(Open({{CHUNK_NO_BREAK, endless}}, Afterwards::Ends, kPiece), &result);
    ASSERT_EQ(lines.size(), 4U);
    for (const Line& line : lines)
        EXPECT_EQ(line.number, 1);
    EXPECT_EQ(lines.back().text, u"y");
}

TEST_F(FilterLines, AFilterThatMisbehavesIsStopped)
{
    const std::u16string plenty(140000, u'p');  // more than the 131072 characters of a graceful end
    const std::u16string errorLine = u"** ERROR: Unable to read all text from IFilter **";
    struct Case {
        std::u16string before;
        Afterwards afterwards;
        std::vector<Line> lines;
        HRESULT result;
    };
    const Case cases[] = {
        {u"a\r", Afterwards::EmptyTextForever, {{1, u"a"}}, kIFilterLimitReached},
        {u"a\r", Afterwards::ValueChunksForever, {{1, u"a"}}, kIFilterLimitReached},
        {u"a\r", Afterwards::OversizedText, {{1, u"a"}}, kIFilterLimitReached},
        {u"a\r", Afterwards::FailingText, {{1, u"a"}}, E_ACCESSDENIED},
        // After enough text a bound ends the document, with what was read and a line that says so
        // (after the empty line that ending the line read adds).
        {plenty + u"\r", Afterwards::EmptyTextForever, {{1, plenty}, {3, errorLine}}, SEARCH_S_END_OF_INPUT},
        {plenty + u"\r", Afterwards::ValueChunksForever, {{1, plenty}, {3, errorLine}}, SEARCH_S_END_OF_INPUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.afterwards));
        HRESULT result = S_OK;
        EXPECT_EQ(Read(Open({{CHUNK_NO_BREAK, c.before}}, c.afterwards), &result), c.lines);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(FilterLines, CancellingStopsAtTheNextCall)
{
    CCancelAfter status(3);
    CISFilterDataInterpreter& interpreter =
        Open({{CHUNK_NO_BREAK, std::u16string(100, u'c') + u"\r"}}, Afterwards::Ends, 10);
    interpreter.SetRunningStatus(&status);
    HRESULT result = S_OK;
    EXPECT_EQ(Read(interpreter, &result), std::vector<Line>{});
    EXPECT_EQ(result, kOperationCancelled);
}

TEST_F(FilterLines, NothingIsReadOnceClosed)
{
    CISFilterDataInterpreter& interpreter = Open({{CHUNK_NO_BREAK, u"a\rb\r"}});
    const auto line = std::make_shared<CSearchLine>(false);
    EXPECT_EQ(interpreter.GetNextLine(line), S_OK);
    EXPECT_EQ(interpreter.Close(), S_OK);
    EXPECT_EQ(interpreter.Open(folder_.Path("doc.bin")), kNoInterpreter);
    // The line already read stays readable; the filter is not asked again.
    HRESULT result = S_OK;
    EXPECT_EQ(Read(interpreter, &result), (std::vector<Line>{{2, u"b"}}));
    EXPECT_EQ(result, SEARCH_S_END_OF_INPUT);
}

}  // namespace
