#include <cstring>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/DataScrubber.h"
#include "common/LogCapture.h"
#include "text/TranslationListGuard.h"

using namespace INTERNAL_IFC;
using toolstest::Utf16LE;

namespace {

// Delivers its text in pieces of at most pieceBytes, the last with SEARCH_S_END_OF_INPUT, and tells a
// size of its own (a UTF-8 or multi-byte reader counts the bytes of its source, not those it delivers).
class TextReader final : public IDataInterpreterReader {
public:
    TextReader(const std::u16string& text, std::int64_t size) : bytes_(Utf16LE(text)), size_(size) {}

    HRESULT Read(void* buffer, int byteCount, int* bytesRead) override
    {
        if (FAILED(readResult))
            return readResult;
        const size_t n = std::min({static_cast<size_t>(byteCount), pieceBytes, bytes_.size() - position_});
        if (n > 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        *bytesRead = static_cast<int>(n);
        return position_ == bytes_.size() ? SEARCH_S_END_OF_INPUT : S_OK;
    }
    HRESULT Close() override { return S_OK; }
    HRESULT Seek(std::int64_t, int) override { return E_NOTIMPL; }
    HRESULT SeekChars(std::int64_t, int) override { return E_NOTIMPL; }
    std::int64_t GetPosition() override { return static_cast<std::int64_t>(position_); }
    std::int64_t GetSize() override { return size_; }
    bool SupportsBinaryCheck() override { return true; }
    int GetCodePage() override { return kReaderDeliversWide; }
    std::shared_ptr<IDataInterpreterInfo> GetInfo() override { return nullptr; }

    size_t pieceBytes = SIZE_MAX;
    HRESULT readResult = S_OK;

private:
    toolstest::Bytes bytes_;
    std::int64_t size_;
    size_t position_ = 0;
};

struct Shift {
    LONGLONG position;
    LONG shift;
    bool operator==(const Shift&) const = default;
};

std::vector<Shift> ShiftsOf(const std::shared_ptr<IDataTranslatorTracker>& tracker)
{
    std::vector<Shift> shifts;
    auto* entries = dynamic_cast<IDataTranslatorShifts*>(tracker.get());
    for (int i = 0; entries && i < entries->GetShiftCount(); ++i) {
        Shift shift{};
        entries->GetShift(i, &shift.position, &shift.shift);
        shifts.push_back(shift);
    }
    return shifts;
}

std::shared_ptr<CDataScrubber> MakeScrubber()
{
    constexpr int kOptions = 7;
    return std::make_shared<CDataScrubber>(std::make_shared<CDataTranslator<WCHAR>>(kOptions, false, 0));
}

constexpr std::int64_t kSizeOfText = -1;  // the reader tells the true size of what it delivers

TEST(DataScrubber, TranslatesTheWholeInputWhateverSizeTheReaderTells)
{
    struct ScrubCase {
        const char* what;
        std::u16string input;
        std::int64_t size;
        size_t pieceBytes;
        std::u16string output;
        std::vector<Shift> shifts;
    };
    const ScrubCase cases[] = {
        {"line ends, a control run and a ligature",
         u"a\r\nb\x01\x01"
         u"c\n\uFB03x",
         kSizeOfText,
         SIZE_MAX,
         u"a\r\nb c\r\nffix",
         {{4, 2}, {8, -2}}},
        {"a reader telling less than it delivers", u"abc\rdef\r\nghi", 4, SIZE_MAX, u"abc\r\ndef\r\nghi", {}},
        {"a reader that cannot tell its size", u"abc\ndef", 0, SIZE_MAX, u"abc\r\ndef", {}},
        // The CR that ends the first read is dropped as a control character of its own.
        {"a CR LF split between two reads", u"ab\r\ncd", kSizeOfText, 6, u"ab\r\ncd", {{2, 1}}},
        {"an empty input", u"", kSizeOfText, SIZE_MAX, u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto size = c.size == kSizeOfText ? static_cast<std::int64_t>(2 * c.input.size()) : c.size;
        const auto reader = std::make_shared<TextReader>(c.input, size);
        reader->pieceBytes = c.pieceBytes;
        const auto output = std::make_shared<toolstest::MemoryFileStream>();
        std::shared_ptr<IDataTranslatorTracker> tracker;
        EXPECT_EQ(MakeScrubber()->Scrub(reader, output, &tracker), S_OK);
        EXPECT_EQ(output->Content(), Utf16LE(c.output));
        ASSERT_TRUE(tracker);
        EXPECT_EQ(ShiftsOf(tracker), c.shifts);
    }
}

TEST(DataScrubber, AScrubberTakesUpAListLoadedAfterItWasMade)
{
    TranslationListGuard guard;
    const auto scrubber = MakeScrubber();
    ReplaceCharTranslationList({{u'x', u'y'}});
    const auto output = std::make_shared<toolstest::MemoryFileStream>();
    std::shared_ptr<IDataTranslatorTracker> tracker;
    EXPECT_EQ(scrubber->Scrub(std::make_shared<TextReader>(u"x", 2), output, &tracker), S_OK);
    EXPECT_EQ(output->Content(), Utf16LE(u"y"));
}

TEST(DataScrubber, BadInputGivesALoggedFailure)
{
    const auto output = std::make_shared<toolstest::MemoryFileStream>();
    std::shared_ptr<IDataTranslatorTracker> tracker;
    {
        LogCapture log;
        EXPECT_EQ(MakeScrubber()->Scrub(std::make_shared<TextReader>(u"abc", 6), output, nullptr), kMissingInput);
        EXPECT_EQ(MakeScrubber()->Scrub(nullptr, output, &tracker), kMissingInput);
        EXPECT_EQ(log.Entries().size(), 2u);
    }
    {
        LogCapture log;
        const auto reader = std::make_shared<TextReader>(u"abc", 6);
        reader->pieceBytes = 3;
        EXPECT_EQ(MakeScrubber()->Scrub(reader, output, &tracker), kInconsistentData);
        EXPECT_TRUE(log.LoggedOneError(kInconsistentData, u"Checking translation read size"));
    }
    {
        LogCapture log;
        const auto reader = std::make_shared<TextReader>(u"abc", 6);
        reader->readResult = HRESULT_FROM_WIN32(ERROR_READ_FAULT);
        EXPECT_EQ(MakeScrubber()->Scrub(reader, output, &tracker), HRESULT_FROM_WIN32(ERROR_READ_FAULT));
        EXPECT_TRUE(log.LoggedOneError(HRESULT_FROM_WIN32(ERROR_READ_FAULT), u"Reading stream for translation"));
    }
    EXPECT_TRUE(output->Content().empty());
}

}  // namespace
