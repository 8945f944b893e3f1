#include "Wordmill/interpret/text/CoreDataInterpreter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/linelist/SearchLine.h"
#include "wordmill/Error.h"
#include "wordmill/SearchLine.h"

namespace {

using namespace TEXTCHARS;

constexpr unsigned kSevenBitMask = 0x7F;
// CR LF put after the last character of the source, so that the last line always ends.
constexpr int kAppendedLineEnd = 2;

// The binary threshold by the source's size: one control-run character per hundred bytes, at most
// twenty; a source of unknown size allows one.
constexpr int kThresholdUnknownSize = 1;
constexpr std::int64_t kThresholdDivisor = 100;
constexpr std::int64_t kThresholdFullSize = 2000;
constexpr int kThresholdFull = 20;
// No threshold yet: the reader's size has not been asked.
constexpr int kThresholdNotAsked = -1;

template <typename Char>
std::uint32_t Unit(Char c)
{
    return static_cast<std::make_unsigned_t<Char>>(c);
}

// Line numbers stop at the largest int: a source of more lines than that has no number for the rest.
int AddLines(int lineNumber, int lines)
{
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{lineNumber} + lines, INT_MAX));
}

int NextLineNumber(int lineNumber)
{
    return lineNumber < INT_MAX ? lineNumber + 1 : INT_MAX;
}

// A line whose number would reach the largest int is never passed over: that number means none, and
// the reader of the line is the one to meet it.
constexpr int kLastPassedNumber = INT_MAX - 1;

template <typename Char>
bool IsBlank(Char c)
{
    return c == static_cast<Char>(kSpace) || c == static_cast<Char>(kTab);
}

void SetText(CStringX& record, const char* text, int length)
{
    record.SetNarrowText(std::string_view(text, static_cast<size_t>(length)));
}

void SetText(CStringX& record, const WCHAR* text, int length)
{
    record.SetWideText(std::u16string_view(text, static_cast<size_t>(length)));
}

}  // namespace

template <typename Char>
typename CCoreDataInterpreter<Char>::Settings CCoreDataInterpreter<Char>::ReadSettings(
    INTERNAL_IFC::IDataInterpreterConfig& config)
{
    Settings settings{};
    settings.quoteFolding = config.GetQuoteFolding();
    settings.options = config.GetTranslationOptions();
    settings.sevenBit = config.GetSevenBit();
    settings.maxLength = config.GetMaxLineLength();
    return settings;
}

template <typename Char>
CCoreDataInterpreter<Char>::CCoreDataInterpreter(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
    : CCoreDataInterpreter(ReadSettings(*config))
{
}

template <typename Char>
CCoreDataInterpreter<Char>::CCoreDataInterpreter(const Settings& settings)
    : translator_(settings.options, settings.quoteFolding, 0),
      sevenBit_(settings.sevenBit),
      chunk_(0),
      maxLength_(settings.maxLength),
      wrapWindow_(0),
      lineLimit_(0)
{
    if (!HasUsableLength())
        return;
    wrapWindow_ = std::clamp(maxLength_ / 2 - 1, 0, kMaxWrapWindow);
    lineLimit_ = maxLength_ + wrapWindow_;
    chunk_ = std::max(maxLength_, kMinChunk);
    const size_t bufferBytes = (2 * static_cast<size_t>(chunk_) + kAppendedLineEnd) * sizeof(Char);
    buffer_.reset(static_cast<Char*>(::operator new[](bufferBytes, std::align_val_t{kBufferAlignment})));
    line_.reset(new Char[static_cast<size_t>(lineLimit_) + CDataTranslator<Char>::kOutputSlack]);
    carry_.reserve(static_cast<size_t>(lineLimit_) + CDataTranslator<Char>::kOutputSlack);
}

template <typename Char>
void CCoreDataInterpreter<Char>::AlignedFree::operator()(Char* block) const
{
    ::operator delete[](block, std::align_val_t{kBufferAlignment});
}

template <typename Char>
CCoreDataInterpreter<Char>::~CCoreDataInterpreter()
{
    if (reader_)
        reader_->Close();
}

template <typename Char>
HRESULT CCoreDataInterpreter<Char>::Open(const CStringW&)
{
    return Boundary(__FILE__, [&] {
        if (!reader_)
            WM_THROW_IF_FAILED(E_FAIL, u"Checking reader set on interpreter");
        if (!HasUsableLength())
            WM_THROW_IF_FAILED(kBadMaxLineLength, u"Checking maximum line length");
        translator_.Refresh();
        const auto& lookup = translator_.Lookup();
        byMarks_ = sizeof(Char) == 1 && lookup.FirstSpecialAboveControls() == lookup.kUnits;
        lfEndsLine_ = lookup.ClassOf(kLf) == CharClass::LfEnd;
        Reset();
        int valid = 0;
        const HRESULT hr = ReadBuffer(0, &valid);
        WM_THROW_IF_FAILED(hr, u"Reading first chunk into buffer");
        Refilled(valid);
        return hr;
    });
}

template <typename Char>
HRESULT CCoreDataInterpreter<Char>::Close()
{
    return reader_ ? reader_->Close() : S_OK;
}

template <typename Char>
std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> CCoreDataInterpreter<Char>::GetInfo()
{
    return reader_ ? reader_->GetInfo() : nullptr;
}

template <typename Char>
bool CCoreDataInterpreter<Char>::EnableBinaryCheck(bool on)
{
    binaryCheck_ = on && (!reader_ || reader_->SupportsBinaryCheck());
    return binaryCheck_;
}

template <typename Char>
void CCoreDataInterpreter<Char>::SetReader(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>& reader)
{
    reader_ = reader;
    binaryCheck_ = binaryCheck_ && (!reader_ || reader_->SupportsBinaryCheck());
}

template <typename Char>
void CCoreDataInterpreter<Char>::Reset()
{
    controlCount_ = 0;
    endOfInput_ = false;
    lineNumber_ = 0;
    position_ = 0;
    lastCleanStart_ = kNotClean;
    Refilled(0);
    script_ = {};
    carry_.clear();
    carryEndsKept_ = false;
    binaryThreshold_ = kThresholdNotAsked;
}

template <typename Char>
int CCoreDataInterpreter<Char>::BinaryThreshold()
{
    if (binaryThreshold_ != kThresholdNotAsked)
        return binaryThreshold_;
    const std::int64_t size = reader_ ? reader_->GetSize() : 0;
    int threshold = kThresholdFull;
    if (size <= 0)
        threshold = kThresholdUnknownSize;
    else if (size < kThresholdFullSize)
        threshold = static_cast<int>(size / kThresholdDivisor);
    // A UTF-16 source holds half as many characters as bytes.
    binaryThreshold_ = threshold / static_cast<int>(sizeof(Char));
    return binaryThreshold_;
}

template <typename Char>
void CCoreDataInterpreter<Char>::Refilled(int valid)
{
    valid_ = valid;
    screenAnswer_ = kNotClean;
    askedAfterTranslated_ = kWholeRest;
    if constexpr (sizeof(Char) == 1) {
        if (byMarks_)
            marks_.Reset(buffer_.get(), static_cast<size_t>(valid));
    } else {
        wideMarks_.Reset(translator_, buffer_.get(), static_cast<size_t>(std::max(valid, 0)), script_);
    }
}

template <typename Char>
inline bool CCoreDataInterpreter<Char>::NextCleanLine(typename CDataTranslator<Char>::CleanLine* clean)
{
    if (!carry_.empty() || carryEndsKept_)
        return false;
    const Char* source = buffer_.get() + position_;
    const int available = valid_ - position_;
    if constexpr (sizeof(Char) == 1) {
        if (byMarks_) {
            const size_t at = marks_.Next(static_cast<size_t>(position_));
            const int end = static_cast<int>(at) - position_;
            if (end >= available || end >= lineLimit_)
                return false;
            // The usual line end is known from the marks, without reading the text or the class table.
            if (lfEndsLine_ && marks_.IsLineFeed(at)) {
                clean->length = end;
                clean->consumed = end + 1;
                return true;
            }
            return translator_.EndsCleanLine(source, end, available, clean);
        }
    } else {
        return wideMarks_.FindCleanLine(translator_, static_cast<size_t>(position_), lineLimit_, clean, &script_);
    }
    return translator_.FindCleanLine(source, available, lineLimit_, clean, &script_);
}

template <typename Char>
HRESULT CCoreDataInterpreter<Char>::ReadBuffer(int destination, int* valid)
{
    Char* chunk = buffer_.get() + destination;
    int bytes = 0;
    HRESULT hr = reader_->Read(chunk, chunk_ * static_cast<int>(sizeof(Char)), &bytes);
    WM_THROW_IF_FAILED(hr, u"Reading buffer");
    int n = std::clamp(bytes / static_cast<int>(sizeof(Char)), 0, chunk_);
    endOfInput_ = hr == INTERNAL_IFC::SEARCH_S_END_OF_INPUT;
    hr = S_OK;
    // Masked first: a character that becomes a CR is a CR at the chunk's end too.
    if (sevenBit_)
        for (int i = 0; i < n; ++i)
            chunk[i] = static_cast<Char>(static_cast<unsigned>(chunk[i]) & kSevenBitMask);
    if (endOfInput_) {
        chunk[n++] = static_cast<Char>(kCr);
        chunk[n++] = static_cast<Char>(kLf);
    } else if (n > 0 && chunk[n - 1] == static_cast<Char>(kCr)) {
        // A CR at the end of a chunk may be half of a CR LF: leave it for the next read.
        --n;
        hr = reader_->SeekChars(-1, INTERNAL_IFC::kSeekFromCurrent);
        WM_THROW_IF_FAILED(hr, u"Seeking back");
    }
    *valid = n;
    return hr;
}

// Where a line that reached the maximum length is cut: at the highest blank in the wrap window
// below the limit, else at the first blank after it, else at the limit. Only gathered characters
// are looked at.
template <typename Char>
int CCoreDataInterpreter<Char>::WrapAt(int gathered) const
{
    const Char* line = line_.get();
    for (int i = std::min(maxLength_, gathered - 1); i > maxLength_ - wrapWindow_; --i)
        if (IsBlank(line[i]))
            return i;
    for (int i = maxLength_; i < gathered; ++i)
        if (IsBlank(line[i]))
            return i;
    return maxLength_;
}

template <typename Char>
typename CCoreDataInterpreter<Char>::Cut CCoreDataInterpreter<Char>::CutLine(const Char* source, int available)
{
    Cut cut;
    Char* line = line_.get();
    const int room = lineLimit_ + CDataTranslator<Char>::kOutputSlack;
    int gathered = static_cast<int>(carry_.size());
    std::copy(carry_.begin(), carry_.end(), line);
    carry_.clear();
    const int maxOutput = lineLimit_ - gathered;
    // Counting stops once the source is judged binary.
    int* controls = binaryCheck_ && !IsBinary() ? &controlCount_ : nullptr;
    // Where the last cut stopped inside a line (at a chunk's end or at a wrap), the scan goes on as if
    // it had not stopped: a control run right there still becomes one space. The refill has already
    // left a CR that the chunk's end would cut for the next chunk, so a CR at the end is a whole one.
    bool afterKept = std::exchange(carryEndsKept_, false);
    for (;;) {
        int consumed = 0;
        int written = 0;
        const bool lineEnd =
            translator_.Scan(source + cut.consumed, line + gathered, room - gathered, available - cut.consumed,
                             maxOutput, &consumed, &written, controls, nullptr, {afterKept, true});
        cut.consumed += consumed;
        gathered += written;
        if (lineEnd) {
            ++cut.lineEnds;
            afterKept = false;
            if (gathered > 0)
                break;
            continue;
        }
        carryEndsKept_ = cut.consumed > 0
                             ? translator_.Lookup().ClassOf(Unit(source[cut.consumed - 1])) == CharClass::Copy
                             : afterKept;
        if (gathered < maxLength_) {
            carry_.assign(line, static_cast<size_t>(gathered));
            return cut;
        }
        const int at = WrapAt(gathered);
        carry_.assign(line + at, static_cast<size_t>(gathered - at));
        gathered = at;
        cut.wrapped = true;
        break;
    }
    cut.length = gathered;
    return cut;
}

template <typename Char>
HRESULT CCoreDataInterpreter<Char>::GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    if (!line)
        return E_POINTER;
    return FillNextLine(*line);
}

template <typename Char>
HRESULT CCoreDataInterpreter<Char>::NextLine(CSearchLine& line)
{
    return FillNextLine(line);
}

template <typename Char>
template <typename Line>
HRESULT CCoreDataInterpreter<Char>::FillNextLine(Line& line)
{
    if (!reader_ || !buffer_)
        WM_THROW_IF_FAILED(E_FAIL, u"Checking reader set on interpreter");
    CStringX& record = line.TextRecord();
    for (;;) {
        // A line that needs no translation, and continues none, goes from the buffer straight into the
        // record: most lines of plain text cost one scan and one copy.
        typename CDataTranslator<Char>::CleanLine clean;
        while (NextCleanLine(&clean)) {
            const int start = position_;
            position_ += clean.consumed;
            lineNumber_ = NextLineNumber(lineNumber_);
            if (clean.length > 0) {
                lastCleanStart_ = start;
                SetText(record, buffer_.get() + start, clean.length);
                line.SetLineNumber(lineNumber_);
                return S_OK;
            }
        }
        // A translated line may hold what a screen of the buffer's text does not see: the screen's
        // answer no longer holds for the lines after it.
        lastCleanStart_ = kNotClean;
        screenAnswer_ = kNotClean;
        askedAfterTranslated_ = kFirstAsk;
        const Cut cut = CutLine(buffer_.get() + position_, valid_ - position_);
        lineNumber_ = AddLines(lineNumber_, cut.lineEnds);
        position_ += cut.consumed;
        if (cut.length > 0) {
            SetText(record, line_.get(), cut.length);
            // Every piece of a wrapped line carries the number of the line it belongs to.
            line.SetLineNumber(AddLines(lineNumber_, cut.wrapped ? 1 : 0));
            return S_OK;
        }
        if (endOfInput_) {
            SetText(record, line_.get(), 0);
            line.SetLineNumber(lineNumber_);
            return INTERNAL_IFC::SEARCH_S_END_OF_INPUT;
        }
        const int kept = std::max(valid_ - position_, 0);
        std::memmove(buffer_.get(), buffer_.get() + position_, static_cast<size_t>(kept) * sizeof(Char));
        int added = 0;
        ReadBuffer(kept, &added);
        position_ = 0;
        Refilled(kept + added);
    }
}

template <typename Char>
typename CCoreDataInterpreter<Char>::PassedLines CCoreDataInterpreter<Char>::PassScreenedLines(ILineScreen& screen)
{
    PassedLines passed;
    const int start = std::exchange(lastCleanStart_, kNotClean);
    if (start == kNotClean)
        return passed;
    // An answer for text from an earlier start in this buffer that lies at or past this start is the
    // answer for the text from here too: the screen finds nothing in between.
    // After a translated line only the next stretch is asked of, and a farther one each time it held
    // nothing, so that lines translated one after another do not each cost a screen of the rest.
    if (screenAnswer_ < start) {
        const int rest = valid_ - start;
        const int asked = std::min(rest, askedAfterTranslated_);
        const std::basic_string_view<Char> text(buffer_.get() + start, static_cast<size_t>(asked));
        const size_t answer = screen.FirstCandidate(text);
        if (answer == ILineScreen::kNoScreen) {
            passed.noScreen = true;
            return passed;
        }
        if (answer >= text.size() && asked < rest)
            askedAfterTranslated_ =
                askedAfterTranslated_ > kWholeRest / kAskGrowth ? kWholeRest : askedAfterTranslated_ * kAskGrowth;
        screenAnswer_ = start + static_cast<int>(std::min(answer, text.size()));
    }
    if constexpr (sizeof(Char) == 1) {
        // Lines that end with a LF and hold no other control character are counted from the marks;
        // the rest, from the first other line end on, one by one below.
        if (byMarks_ && lfEndsLine_ && lineLimit_ > static_cast<int>(TEXTSCAN::kMarkBlock) && carry_.empty() &&
            !carryEndsKept_) {
            const auto from = static_cast<size_t>(position_);
            const auto run = marks_.PassLineFeeds(from, static_cast<size_t>(std::max(screenAnswer_, position_)),
                                                  static_cast<size_t>(lineLimit_));
            // A run that would reach the last number is left to the line by line pass, which stops there.
            if (run.lines > 0 && std::int64_t{lineNumber_} + static_cast<std::int64_t>(run.lines) < kLastPassedNumber) {
                passed.lines = static_cast<int>(run.lines);
                if (run.lastText != run.kNone) {
                    passed.lastNumber = lineNumber_ + static_cast<int>(run.linesToLastText);
                    passed.lastLength = static_cast<int>(run.lastText - marks_.LineStart(run.lastText, from));
                }
                passed.characters = static_cast<std::int64_t>(run.end - from - run.lines);
                lineNumber_ += static_cast<int>(run.lines);
                position_ = static_cast<int>(run.end);
            }
        }
    }
    typename CDataTranslator<Char>::CleanLine clean;
    while (position_ < screenAnswer_ && lineNumber_ < kLastPassedNumber && NextCleanLine(&clean)) {
        if (clean.consumed > screenAnswer_ - position_)
            break;
        position_ += clean.consumed;
        ++lineNumber_;
        ++passed.lines;
        if (clean.length > 0) {
            passed.characters += clean.length;
            passed.lastNumber = lineNumber_;
            passed.lastLength = clean.length;
        }
    }
    return passed;
}

template <typename Char>
HRESULT CCoreDataInterpreter<Char>::GotoRestorePoint(const std::shared_ptr<INTERNAL_IFC::IRestorePoint>& point)
{
    return Boundary(__FILE__, [&] {
        if (!reader_)
            WM_THROW_IF_FAILED(E_FAIL, u"Checking reader set on interpreter");
        if (!HasUsableLength())
            WM_THROW_IF_FAILED(kBadMaxLineLength, u"Checking maximum line length");
        if (!point)
            WM_THROW_IF_FAILED(E_POINTER, u"Checking restore point");
        Reset();
        WM_THROW_IF_FAILED(reader_->Seek(point->GetReaderPosition(), INTERNAL_IFC::kSeekFromStart),
                           u"Seeking to restore point");
        int valid = 0;
        const HRESULT hr = ReadBuffer(0, &valid);
        WM_THROW_IF_FAILED(hr, u"Reading first restore buffer");
        Refilled(valid);
        const int position = point->GetBufferPosition();
        if (position < 0 || position > valid_)
            WM_THROW_IF_FAILED(kBadRestorePoint, u"Checking restore point");
        position_ = position;
        lineNumber_ = point->GetLineNumber();
        return hr;
    });
}

template class CCoreDataInterpreter<char>;
template class CCoreDataInterpreter<WCHAR>;
