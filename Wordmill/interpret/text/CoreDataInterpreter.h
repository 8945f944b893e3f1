#pragma once
// The core line interpreter: turns the characters a reader delivers into numbered lines. It reads the
// source in large chunks, keeps a CR that a chunk border parts from its LF, masks characters to seven
// bits on request, cuts one line at a time through its translator, wraps a line that grows past the
// maximum line length at a blank near the limit, skips empty lines while counting them, and counts
// control runs for the binary-file check.
//
// CCoreDataInterpreter<char> serves readers of 8-bit text, CCoreDataInterpreter<WCHAR> readers of
// UTF-16. A line costs no allocation once the interpreter and the caller's line are warm. A line that
// needs no translation is copied once, straight from the read buffer into the line's text record;
// any other is cut in the interpreter's line buffer first. Clean lines that a matcher's screen rules
// out may be passed over without a record at all (PassScreenedLines).
//
// Threads: one thread at a time. The reader is owned (shared) and closed with the interpreter.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "Wordmill/frame/LineScreen.h"
#include "Wordmill/interpret/text/ControlMarks.h"
#include "Wordmill/interpret/text/DataTranslator.h"
#include "Wordmill/interpret/text/WideLineMarks.h"
#include "common/CacheLineAllocator.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/DataInterpreterConfig.h"

class CSearchLine;

// The maximum line length of the configuration cannot be served.
inline constexpr HRESULT kBadMaxLineLength = E_INVALIDARG;
// A restore point names a place outside the refilled buffer.
inline constexpr HRESULT kBadRestorePoint = E_INVALIDARG;

template <typename Char>
class CCoreDataInterpreter final : public INTERNAL_IFC::IDataInterpreter,
                                   public INTERNAL_IFC::IDataInterpreter3,
                                   public INTERNAL_IFC::ICoreDataInterpreter {
public:
    // The characters asked of the reader at least at every refill.
    static constexpr int kMinChunk = 32768;
    // The alignment of the read buffer, in bytes: the system's copy into it runs at full speed.
    static constexpr std::size_t kBufferAlignment = kCacheLineBytes;
    // The widest wrap window: how far below the limit a blank is looked for.
    static constexpr int kMaxWrapWindow = 40;
    // The longest line length whose buffers still count in int.
    static constexpr int kLongestMaxLineLength = (INT32_MAX - 2) / 2 / static_cast<int>(sizeof(Char));

    explicit CCoreDataInterpreter(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);
    ~CCoreDataInterpreter() override;

    // The path is not used: the reader is. Fails when no reader is set or the maximum line length is
    // below 1 (or too large to serve). A boundary.
    HRESULT Open(const CStringW& path) override;
    HRESULT Close() override;
    // Not a boundary: a failing read or seek is thrown as CCP_Exception.
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    // GetNextLine for the library's own line, whose calls need no virtual dispatch.
    HRESULT NextLine(CSearchLine& line);
    bool ShouldKeepText() override { return false; }
    bool ShouldReadAllLines() override { return false; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override;

    bool EnableBinaryCheck(bool on) override;
    // More control-run characters than the threshold that the source's size gives. The size is asked
    // only once a control run was counted: text without one is never binary, and asking may cost the
    // reader a system call.
    bool IsBinary() override { return controlCount_ > 0 && controlCount_ > BinaryThreshold(); }

    void SetReader(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>& reader) override;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> GetReader() override { return reader_; }
    // A boundary.
    HRESULT GotoRestorePoint(const std::shared_ptr<INTERNAL_IFC::IRestorePoint>& point) override;

    int GetMaxLineLength() const { return maxLength_; }

    // The lines PassScreenedLines left out, as NextLine would have given them. Empty lines are passed
    // over too; NextLine would have counted them in the line numbers only.
    struct PassedLines {
        int lines = 0;  // empty ones too
        std::int64_t characters = 0;
        int lastNumber = 0;  // the number and length of the last line with text, when characters are passed
        int lastLength = 0;
        bool noScreen = false;  // the screen has none for this text: ask no more in this file
    };
    // Passes over the lines after the one NextLine gave last that lie, with their line ends, wholly
    // below the screen's answer for the buffer's text from that line's start on, when that line was
    // clean (its record was that text's slice); else passes over nothing, as a translated line may
    // hold what the screen of the buffer's text does not see. It stops at the first line that is not
    // clean, at the buffer's end, before a line whose number would reach the largest int, and at the
    // first line not wholly below the answer, making of every line it passes exactly the cut NextLine
    // would make. The answer is kept until the buffer is refilled or a translated line is given, so
    // that the clean lines between two candidates cost one screen of the stretch. The screen promises
    // that a line below its answer would not match and would change nothing.
    PassedLines PassScreenedLines(ILineScreen& screen);

private:
    struct Settings {
        bool quoteFolding;
        int options;
        bool sevenBit;
        int maxLength;
    };
    struct Cut {
        int length = 0;
        int consumed = 0;
        int lineEnds = 0;
        bool wrapped = false;
    };

    static Settings ReadSettings(INTERNAL_IFC::IDataInterpreterConfig& config);
    explicit CCoreDataInterpreter(const Settings& settings);

    void Reset();
    int BinaryThreshold();
    HRESULT ReadBuffer(int destination, int* valid);
    // The buffer's valid characters changed: what was learnt of them is forgotten.
    void Refilled(int valid);
    // Inline: the line loop asks it for every line, and most answers come from one block's marks.
    [[gnu::always_inline]] bool NextCleanLine(typename CDataTranslator<Char>::CleanLine* clean);
    template <typename Line>
    HRESULT FillNextLine(Line& line);
    Cut CutLine(const Char* source, int available);
    int WrapAt(int gathered) const;
    bool HasUsableLength() const { return maxLength_ >= 1 && maxLength_ <= kLongestMaxLineLength; }

    std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> reader_;
    CDataTranslator<Char> translator_;
    // The read buffer starts on a cache line: the system's copy of a read into a destination off
    // that boundary ran at about half its speed. Not zero-filled: only the characters a refill wrote
    // are ever read, so a small file touches little of it.
    struct AlignedFree {
        void operator()(Char* block) const;
    };
    std::unique_ptr<Char[], AlignedFree> buffer_;
    bool sevenBit_;
    int chunk_;
    int maxLength_;
    int wrapWindow_;
    int lineLimit_;
    int controlCount_ = 0;
    bool binaryCheck_ = true;
    bool endOfInput_ = false;
    int lineNumber_ = 0;
    int position_ = 0;
    int valid_ = 0;
    // Where in the buffer the line NextLine gave last started, when it was clean; kNotClean otherwise.
    static constexpr int kNotClean = -1;
    int lastCleanStart_ = kNotClean;
    // The screen's last answer for this buffer, as an offset into it; kNotClean before any.
    int screenAnswer_ = kNotClean;
    // How much of the buffer's rest the screen is asked of: all of it after a refill, kFirstAsk
    // after a translated line, kAskGrowth times more after each stretch that held nothing.
    static constexpr int kWholeRest = INT32_MAX;
    static constexpr int kFirstAsk = 256;
    static constexpr int kAskGrowth = 4;
    int askedAfterTranslated_ = kWholeRest;
    // Below zero from a reset until the reader's size is asked.
    int binaryThreshold_ = 0;
    std::basic_string<Char> carry_;
    // The line being carried on ended, where the last cut stopped, with a kept character.
    bool carryEndsKept_ = false;
    std::unique_ptr<Char[]> line_;
    // 8-bit text whose only translated characters are control characters has its line ends found
    // from marks of the whole buffer, made at every refill.
    bool byMarks_ = false;
    // A LF ends a line on its own.
    bool lfEndsLine_ = false;
    CControlMarks marks_;
    // The script last met in 16-bit text, carried from line to line; empty after a reset.
    CopyRun script_;
    // 16-bit text has its line ends found block by block.
    CWideLineMarks wideMarks_;
};

// The core interpreter of that width behind the interface, or null. The class is final, so its exact
// type answers without the search through the class tree that a dynamic_cast makes on every file.
template <typename Char>
CCoreDataInterpreter<Char>* AsCoreInterpreter(INTERNAL_IFC::IDataInterpreter* interpreter)
{
    return interpreter && typeid(*interpreter) == typeid(CCoreDataInterpreter<Char>)
               ? static_cast<CCoreDataInterpreter<Char>*>(interpreter)
               : nullptr;
}

// Either core interpreter: one that takes no work progress, running status or parent service.
inline bool IsCoreInterpreter(INTERNAL_IFC::IDataInterpreter* interpreter)
{
    return AsCoreInterpreter<char>(interpreter) || AsCoreInterpreter<WCHAR>(interpreter);
}

extern template class CCoreDataInterpreter<char>;
extern template class CCoreDataInterpreter<WCHAR>;
