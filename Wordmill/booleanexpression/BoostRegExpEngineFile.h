#pragma once
// The engine for one regular expression over the text of a whole file, so that a match may run
// across line breaks. Lines gather in a window (joined by "\r\n" in the shape of the file); now and
// then the expression runs over the window, every match becomes one hit per line it covers (the hits
// of one match share a term id), and the oldest half of the window is settled and dropped, so that a
// match that begins near the end of one pass is found whole in the next.
//
// Per file: ResetFile, MatchLine for every line (each answers SEARCH_S_MATCH and is decided later),
// FinishFile with the number of the last line. Only then are the hits, the match states of the lines
// (Match or NoMatch) and IsFileMatched complete.
//
// Memory is bounded by the window: at most 2 x max lines lines and 2 x max characters characters,
// plus the last line taken. When a very long line leaves no room for the next, the window is decided
// whole and the next line starts a new one.
//
// Threads: one file at a time on one thread; clones share only the compiled expressions.

#include <memory>
#include <vector>

#include "Wordmill/booleanexpression/BoostRegExpEngine.h"
#include "common/TextBufferBuilder.h"

class CBoostRegExpEngineFile final : public CBoostRegExpEngine, public INTERNAL_IFC::ITrackFileExprEngine {
public:
    static constexpr int kDefaultMaxLines = 10000;
    static constexpr int kDefaultMaxCharacters = 0xA00000;
    // Settings of at most this many lines or KiB stand for the defaults.
    static constexpr int kSmallestSetting = 10;
    // The window holds twice the maximum, which must stay a 32-bit count.
    static constexpr int kLargestMaxCharacters = 0x3FFFFFFF;
    static constexpr int kLargestMaxLines = 0x3FFFFFFF;
    // A pass with this settle count settles the whole window.
    static constexpr int kSettleAll = 0;

    CBoostRegExpEngineFile(bool perlSyntax, bool collate, int maxLines, int maxKb);
    ~CBoostRegExpEngineFile() override;

    // An empty expression takes no line (S_OK). Any other line is taken (SEARCH_S_MATCH) unless a
    // pass over the window fails; the failure is reported to the host's log and returned, and ends the
    // file: the windows are emptied, as by FinishFile, without deciding the lines they held.
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override;
    bool HasPhrase() override { return true; }

    bool IsFileMatched() override { return fileMatched_; }
    // Clears the matched flag only.
    void ResetFile() override { fileMatched_ = false; }
    // Decides every line still held, then empties the windows for the next file.
    void FinishFile(int lastLineNumber) override;
    void ReportMatchedTerms(INTERNAL_IFC::ILineList* /*receiver*/) override {}

    int GetMaxLines() const { return maxLines_; }
    int GetMaxCharacters() const { return maxCharacters_; }

private:
    // One line whose text stands in the window.
    struct CRegExLine {
        std::shared_ptr<INTERNAL_IFC::ISearchLine> line;
        int start;   // of its text in the window
        int length;  // of its text in the window
    };
    CBoostRegExpEngineFile(const CBoostRegExpEngineFile& other);

    // MatchLine of a line when there is an expression.
    HRESULT TakeLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line);
    HRESULT BuildTextBuffer();
    HRESULT MatchBuffer(int settleCount);
    template <typename Char>
    HRESULT MatchWindowText(const BOOLEANEXPRESSION::CRegularExpression<Char>& expression,
                            CTextFileBuilder<Char>& window, int settleCount);
    // Moves the pending lines into the window, in order; false when one did not fit.
    template <typename Char>
    bool AddPendingLines(CTextFileBuilder<Char>& window);
    template <typename Char>
    void FillWindow(std::unique_ptr<CTextFileBuilder<Char>>& window,
                    const BOOLEANEXPRESSION::CRegularExpression<Char>& expression);
    void RecordMatch(int position, int length);
    void Settle(int settleCount);
    template <typename Char>
    void Trim(CTextFileBuilder<Char>& window, int settleCount);
    size_t FindWindowLine(int position) const;
    void ReserveLines();
    void EmptyWindows();

    int maxLines_;
    int maxCharacters_;
    LONGLONG heldCharacters_ = 0;
    int lineCapacity_;
    int matchCounter_ = 0;
    bool fileMatched_ = false;
    // The window's width, chosen whenever it is built from empty.
    bool windowIsWide_ = false;
    std::vector<std::shared_ptr<INTERNAL_IFC::ISearchLine>> pendingLines_;
    std::vector<CRegExLine> windowLines_;
    // Made on first use; a new file starts them afresh, at its first line number.
    std::unique_ptr<CTextFileBuilder<WCHAR>> wideWindow_;
    std::unique_ptr<CTextFileBuilder<char>> narrowWindow_;
};
