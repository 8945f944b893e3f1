// The per-line matcher of the central text object: the loop that every content search runs over the
// lines one interpreter delivers.
//
// A line that does not match costs no allocation and no reference count: it is refilled in a pooled
// search line, handed on by reference, and pushed to the line manager's ring as a borrowed pointer.
// Where the searcher's verdict is its matcher's alone and nothing around a line is kept, the lines
// that the matcher's screen rules out are passed over in the read buffer, never cut into a record.

#include <optional>

#include "LanguageIds.h"
#include "LineReading.h"
#include "TextLibData.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/LineScreen.h"
#include "Wordmill/interpret/text/CoreDataInterpreter.h"
#include "Wordmill/linelist/LineMgr.h"
#include "common/TextBufferBuilder.h"
#include "wordmill/ContentSearch.h"
#include "wordmill/Error.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/LineList.h"
#include "wordmill/PatternMatcher.h"

namespace {

using namespace INTERNAL_IFC;

// Characters counted for the line break that ends every line before the current one.
constexpr LONGLONG kLineBreakLength = 2;
constexpr LONGLONG kNoStopLine = -1;
constexpr int kNoLineRead = -1;

int NonNegative(int count)
{
    return count > 0 ? count : 0;
}

// The interpreter's binary check, or null; a core interpreter is known without a cast across its bases.
IDataInterpreter3* BinaryCheckOf(IDataInterpreter* interpreter)
{
    if (auto* narrow = AsCoreInterpreter<char>(interpreter))
        return narrow;
    if (auto* wide = AsCoreInterpreter<WCHAR>(interpreter))
        return wide;
    return dynamic_cast<IDataInterpreter3*>(interpreter);
}

// The state of one run of the line loop.
struct CLineLoop {
    size_t slot = 0;
    int previousNumber = kNoLineRead;
    int previousLength = 0;
    LONGLONG stopLine = kNoStopLine;
    int columnOffset = 0;
    LONGLONG characters = 0;
    bool fileMatched = false;
    bool wrapped = false;
    bool binary = false;
    bool noText = true;
    bool goOn = true;
};

// The end of a reading, however it leaves: the pool lets go of its lent lines, and the searcher's file
// is ended unless the reading ended it itself. A failure of the searcher's own EndFile then gives way
// to the one that ended the reading.
struct CReadingEnd {
    IContentSearcher& searcher;
    CSearchLinePool& pool;
    const int& lastNumber;
    bool searcherEnded = false;

    ~CReadingEnd()
    {
        pool.EndFile();
        if (searcherEnded)
            return;
        try {
            searcher.EndFile(lastNumber);
        } catch (...) {
        }
    }
};

// How the loop reaches its interpreter: through the interface for any interpreter, directly for the
// core one, so that the calls of every line (the next line, the binary check) need no virtual hop.
struct CAnyLines {
    IDataInterpreter& interpreter;
    IDataInterpreter3* binaryCheck;

    HRESULT NextLine(const std::shared_ptr<ISearchLine>& line, CSearchLine&) { return interpreter.GetNextLine(line); }
    bool IsBinary() { return binaryCheck && binaryCheck->IsBinary(); }
};

template <typename Char>
struct CCoreLines {
    CCoreDataInterpreter<Char>& interpreter;
    bool binaryCheck;

    HRESULT NextLine(const std::shared_ptr<ISearchLine>&, CSearchLine& own) { return interpreter.NextLine(own); }
    bool IsBinary() { return binaryCheck && interpreter.IsBinary(); }
    typename CCoreDataInterpreter<Char>::PassedLines PassScreenedLines(ILineScreen& screen)
    {
        return interpreter.PassScreenedLines(screen);
    }
};

// The screen of the searcher's matcher, when the line loop may leave out the lines it rules out: the
// searcher's verdict is the matcher's alone, and a left-out line would change nothing the loop keeps
// (no lines around found lines, no gathered text). Null otherwise.
ILineScreen* LineScreenOf(IContentSearcher& searcher, bool plain)
{
    if (!plain)
        return nullptr;
    auto* source = dynamic_cast<ILineScreenSource*>(searcher.BorrowLineMatcher());
    return source ? source->BorrowLineScreen() : nullptr;
}

}  // namespace

HRESULT CTextLibData::MatchLines(ISearchContentOptions& options, IContentSearcher& searcher,
                                 const InterpreterPtr& interpreter, const CStringW& path, bool readAll,
                                 bool skipBinaryCheck, ILineList* target, ISearchContentStats& stats)
{
    return Boundary(__FILE__, [&] {
        searcher.BeginFile();
        CLineLoop loop;
        // A reading that fails is still ended at the searcher, once the line manager has let go of
        // its lines: nothing the searcher holds of it (a whole-file expression's window) is taken
        // into the next reading, and no line it decides then reaches the list.
        CReadingEnd readingEnd{searcher, linePool_, loop.previousNumber};
        const CInterpreterUse use(*interpreter);
        WM_THROW_IF_FAILED(interpreter->Open(path), u"Opening file with data interpreter");
        // Null when the check is off, also over a reader that cannot support it.
        auto* binaryCheck = skipBinaryCheck ? nullptr : BinaryCheckOf(interpreter.get());
        if (binaryCheck && !binaryCheck->EnableBinaryCheck(true))
            binaryCheck = nullptr;

        readAll = readAll || interpreter->ShouldReadAllLines();
        bool keepText = interpreter->ShouldKeepText();
        readAll = readAll || keepText;
        keepText = keepText && options.IsTextKeepingOff() == 0;
        std::optional<CTextFileBuilder<WCHAR>> builder;
        if (keepText)
            builder.emplace(kLoadedTextLimit);

        const int linesBefore = NonNegative(options.GetLinesBefore());
        const int linesAfter = readAll ? NonNegative(options.GetLinesAfter()) : 0;
        const int maxLength = readAll ? options.GetMaxLineLength() : 0;
        linePool_.Prepare(static_cast<size_t>(linesBefore) + static_cast<size_t>(linesAfter) + 1, readAll);
        CLineMgr manager(target, linesBefore, linesAfter, maxLength);

        ILineScreen* screen = LineScreenOf(
            searcher, linesBefore == 0 && linesAfter == 0 && !builder && IsCoreInterpreter(interpreter.get()));

        HRESULT hr = S_OK;
        const auto run = [&](auto lines) {
            while (hr == S_OK) {
                // Once the item matched and no more lines are wanted, reading stops; with the binary check
                // on it goes on without matching until the check has seen the whole item, so that a
                // binary item is never taken because its match came before its binary part.
                const bool wanted = !loop.fileMatched || (readAll && (!target || target->IsAccepting()));
                if ((!wanted && !binaryCheck) || !loop.goOn || loop.binary || searcher.IsStopped())
                    break;
                const auto& line = linePool_.Refill(loop.slot);
                CSearchLine& own = linePool_.Line(loop.slot);
                hr = lines.NextLine(line, own);
                WM_THROW_IF_FAILED(hr, u"Getting next line");
                const int number = own.GetLineNumber();
                const int length = own.TextRecord().GetLength();
                const bool nameLine = own.IsFileNameLine();
                own.SetOffset(loop.characters + kLineBreakLength * (static_cast<LONGLONG>(number) - 1));
                const bool valid = IsValidLineNumber(number);
                bool unmatched = false;

                if (builder && !nameLine) {
                    if (hr == S_OK)
                        AddLine(*builder, own);
                    else if (valid)
                        builder->PadToLine(number);
                }

                if (!valid) {
                    LogInvalidLineNumber();
                    hr = S_FALSE;
                } else if (hr == S_OK && length > 0) {
                    if (!nameLine) {
                        loop.noText = false;
                        loop.characters += length;
                    }
                    if (number == loop.previousNumber) {
                        loop.columnOffset += loop.previousLength;
                        loop.wrapped = true;
                    } else {
                        loop.columnOffset = 0;
                    }
                    if (wanted && loop.stopLine == kNoStopLine) {
                        const HRESULT matched = searcher.MatchLine(path, line);
                        WM_THROW_IF_FAILED(matched, u"Matching line");
                        if (matched == S_OK) {
                            loop.fileMatched = searcher.IsFileMatched();
                            // The searcher may keep the line it took, even when the manager throws.
                            linePool_.HandOver(loop.slot);
                            manager.AddFoundLine(line, loop.columnOffset);
                        } else {
                            unmatched = true;
                        }
                        if (!searcher.WantsMoreLines())
                            loop.stopLine = static_cast<LONGLONG>(number) + linesAfter;
                    } else if (wanted && number >= loop.stopLine) {
                        loop.goOn = false;
                    }
                    if (!nameLine && wanted)
                        manager.PushLine(line);
                    loop.slot = linePool_.Next(loop.slot);
                }

                if (lines.IsBinary()) {
                    loop.binary = true;
                    loop.fileMatched = false;
                    searcher.SetFileState(kFileStateBinary);
                    if (target)
                        target->Clear(true);
                }
                loop.previousNumber = number;
                loop.previousLength = length;

                // The lines the screen rules out after a line that did not match are left out; the loop
                // keeps of them what it would have kept of each: their characters, for the offsets of
                // later lines, and the last one's number and length. The binary check, the searcher's
                // wishes and the target list stay as that line left them.
                if constexpr (requires { lines.PassScreenedLines(*screen); }) {
                    if (screen && unmatched && loop.stopLine == kNoStopLine && !loop.binary) {
                        const auto passed = lines.PassScreenedLines(*screen);
                        if (passed.noScreen)
                            screen = nullptr;
                        if (passed.characters > 0) {
                            loop.characters += passed.characters;
                            loop.columnOffset = 0;
                            loop.previousNumber = passed.lastNumber;
                            loop.previousLength = passed.lastLength;
                        }
                    }
                }
            }
        };
        if (auto* narrow = AsCoreInterpreter<char>(interpreter.get()))
            run(CCoreLines<char>{*narrow, binaryCheck != nullptr});
        else if (auto* wide = AsCoreInterpreter<WCHAR>(interpreter.get()))
            run(CCoreLines<WCHAR>{*wide, binaryCheck != nullptr});
        else
            run(CAnyLines{*interpreter, binaryCheck});

        // An empty file is still offered to the searcher, as one empty line that is never collected.
        if (loop.noText && loop.slot == 0) {
            const auto& line = linePool_.Refill(loop.slot);
            line->TextRecord().SetWideText(std::u16string_view());
            searcher.MatchLine(path, line);
            // Whatever its answer, the searcher may keep it.
            linePool_.HandOver(loop.slot);
        }

        readingEnd.searcherEnded = true;
        searcher.EndFile(loop.previousNumber);
        // A binary file stays unmatched whatever the searcher concluded from the lines before.
        loop.fileMatched = !loop.binary && searcher.IsFileMatched();
        manager.Flush();
        stats.SetAllLinesRead(readAll && !searcher.IsStopped());

        if (hr == SEARCH_S_END_OF_INPUT && loop.noText && IsTextExtractor(*interpreter))
            Notify(stats, kNotificationInformation, TextId::NoTextExtracted);
        if (loop.wrapped && searcher.ReportsWrappedLines())
            Notify(stats, kNotificationInformation, TextId::LinesSplit);
        if (loop.fileMatched && target && !target->IsAccepting())
            Notify(stats, kNotificationInformation, TextId::LinesNoLongerKept);
        if (loop.binary) {
            stats.SetStopReason(kStopReasonBinary);
            Notify(stats, kNotificationInformation, TextId::BinaryFile);
        }

        if (loop.fileMatched) {
            if (readAll && target) {
                target->KeepStatus2Hits();
                searcher.FinishLines(target);
            }
            stats.SetInterpreterInfo(interpreter->GetInfo());
        } else if (target) {
            target->Clear(true);
        }
        if (builder)
            stats.SetText(builder->Text(), builder->GetLineNumber());
        return hr;
    });
}
