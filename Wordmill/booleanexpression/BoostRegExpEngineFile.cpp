#include "Wordmill/booleanexpression/BoostRegExpEngineFile.h"

#include <algorithm>
#include <cstdint>

#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/linelist/SearchLine.h"
#include "wordmill/Error.h"

namespace {

using BOOLEANEXPRESSION::CRegularExpression;

constexpr int kBytesPerKb = 1024;
// Whatever the settings, the line lists reserve no more than the default window needs.
constexpr size_t kMostReservedLines = 2 * static_cast<size_t>(CBoostRegExpEngineFile::kDefaultMaxLines);

int MaxLinesOf(int setting)
{
    if (setting <= CBoostRegExpEngineFile::kSmallestSetting)
        return CBoostRegExpEngineFile::kDefaultMaxLines;
    return std::min(setting, CBoostRegExpEngineFile::kLargestMaxLines);
}

// A window that would not fit twice in a 32-bit count is as unusable as none: the default holds.
int MaxCharactersOf(int kb)
{
    if (kb <= CBoostRegExpEngineFile::kSmallestSetting)
        return CBoostRegExpEngineFile::kDefaultMaxCharacters;
    const std::int64_t characters = std::int64_t{kb} * kBytesPerKb;
    return characters > CBoostRegExpEngineFile::kLargestMaxCharacters ? CBoostRegExpEngineFile::kDefaultMaxCharacters
                                                                      : static_cast<int>(characters);
}

// The text a line adds to a window of that width. A narrow line keeps its wide form in its record,
// so it is converted once; a wide line in a narrow window is converted into the holder.
std::u16string_view TextFor(CStringX& record, std::u16string& /*holder*/)
{
    return record.GetWideText().view();
}

std::string_view TextFor(CStringX& record, std::string& holder)
{
    if (!record.IsWideOnly())
        return record.GetNarrowText().view();
    holder = BOOLEANEXPRESSION::CCharFuncA::FromWide(record.GetWideText()).str();
    return holder;
}

// A line that repeats the last number of the file with no text, so that the window ends with the
// separators of the file's last lines.
std::shared_ptr<INTERNAL_IFC::ISearchLine> MakeEndOfInputLine(INTERNAL_IFC::ISearchLine& like, int lineNumber)
{
    auto line = like.TextRecord().IsWideOnly() ? std::make_shared<CSearchLine>(CStringW())
                                               : std::make_shared<CSearchLine>(CStringA());
    line->SetLineNumber(lineNumber);
    return line;
}

}  // namespace

CBoostRegExpEngineFile::CBoostRegExpEngineFile(bool perlSyntax, bool collate, int maxLines, int maxKb)
    : CBoostRegExpEngine(perlSyntax, collate),
      maxLines_(MaxLinesOf(maxLines)),
      maxCharacters_(MaxCharactersOf(maxKb)),
      lineCapacity_(2 * maxLines_)
{
    ReserveLines();
}

CBoostRegExpEngineFile::CBoostRegExpEngineFile(const CBoostRegExpEngineFile& other)
    : CBoostRegExpEngine(other),
      ITrackFileExprEngine(),
      maxLines_(other.maxLines_),
      maxCharacters_(other.maxCharacters_),
      lineCapacity_(other.lineCapacity_)
{
    ReserveLines();
}

CBoostRegExpEngineFile::~CBoostRegExpEngineFile() = default;

void CBoostRegExpEngineFile::ReserveLines()
{
    const size_t reserved = std::min(static_cast<size_t>(lineCapacity_), kMostReservedLines);
    pendingLines_.reserve(reserved);
    windowLines_.reserve(reserved);
}

HRESULT CBoostRegExpEngineFile::Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::shared_ptr<CBoostRegExpEngineFile>(new CBoostRegExpEngineFile(*this));
    return S_OK;
}

HRESULT CBoostRegExpEngineFile::MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    // Without an expression that compiled, no line is taken and none can match.
    if (IsEmpty() || !Wide())
        return S_OK;
    const HRESULT taken = TakeLine(line);
    // A failure ends the file: what the windows hold is no part of the next one.
    if (FAILED(taken))
        EmptyWindows();
    return taken;
}

HRESULT CBoostRegExpEngineFile::TakeLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    pendingLines_.push_back(line);
    heldCharacters_ += line->TextRecord().GetLength();
    int settleCount = kSettleAll;
    if (!line->IsFileNameLine()) {
        line->SetMatchState(LineStatus::Pending);
        const size_t held = windowLines_.size() + pendingLines_.size();
        if (held < static_cast<size_t>(lineCapacity_)) {
            if (heldCharacters_ <= maxCharacters_)
                return INTERNAL_IFC::SEARCH_S_MATCH;
            const HRESULT built = BuildTextBuffer();
            if (FAILED(built))
                return built;
            if (windowLines_.size() < 2)
                return INTERNAL_IFC::SEARCH_S_MATCH;
            settleCount = static_cast<int>(windowLines_.size() / 2);
        } else {
            settleCount = maxLines_;
        }
    }
    const HRESULT matched = MatchBuffer(settleCount);
    return FAILED(matched) ? matched : INTERNAL_IFC::SEARCH_S_MATCH;
}

template <typename Char>
bool CBoostRegExpEngineFile::AddPendingLines(CTextFileBuilder<Char>& window)
{
    // A throw leaves moved-from lines here; the failure it becomes empties the windows (MatchLine).
    size_t added = 0;
    std::basic_string<Char> holder;
    for (auto& line : pendingLines_) {
        int start = 0;
        const std::basic_string_view<Char> text = TextFor(line->TextRecord(), holder);
        if (!window.AddLine(text, line->GetLineNumber(), &start))
            break;
        windowLines_.push_back({std::move(line), start, static_cast<int>(text.size())});
        ++added;
    }
    pendingLines_.erase(pendingLines_.begin(), pendingLines_.begin() + static_cast<std::ptrdiff_t>(added));
    return pendingLines_.empty();
}

template <typename Char>
void CBoostRegExpEngineFile::FillWindow(std::unique_ptr<CTextFileBuilder<Char>>& window,
                                        const CRegularExpression<Char>& expression)
{
    if (!window)
        window = std::make_unique<CTextFileBuilder<Char>>(2 * maxCharacters_);
    // A window that holds more than twice the maximum takes no further line (a very long line came
    // in): it is decided whole, and the lines go on in the emptied window, which takes any line.
    while (!AddPendingLines(*window))
        WM_THROW_IF_FAILED(MatchWindowText(expression, *window, kSettleAll), u"Checking available buffer space");
}

HRESULT CBoostRegExpEngineFile::BuildTextBuffer()
{
    return Boundary(__FILE__, [&] {
        if (pendingLines_.empty())
            return;
        if (windowLines_.empty())
            windowIsWide_ = pendingLines_.front()->TextRecord().IsWideOnly() || !Narrow();
        windowLines_.reserve(windowLines_.size() + pendingLines_.size());
        if (windowIsWide_)
            FillWindow(wideWindow_, *Wide());
        else
            FillWindow(narrowWindow_, *Narrow());
    });
}

HRESULT CBoostRegExpEngineFile::MatchBuffer(int settleCount)
{
    if (windowLines_.empty() && pendingLines_.empty())
        return S_OK;
    const HRESULT built = Boundary(__FILE__, [&] { WM_THROW_IF_FAILED(BuildTextBuffer(), u"Checking text buffer"); });
    if (FAILED(built))
        return built;
    if (windowLines_.empty())
        return S_OK;
    if (windowIsWide_)
        return MatchWindowText(*Wide(), *wideWindow_, settleCount);
    return MatchWindowText(*Narrow(), *narrowWindow_, settleCount);
}

size_t CBoostRegExpEngineFile::FindWindowLine(int position) const
{
    const auto after = std::upper_bound(windowLines_.begin(), windowLines_.end(), position,
                                        [](int at, const CRegExLine& line) { return at < line.start; });
    return after == windowLines_.begin() ? 0 : static_cast<size_t>(after - windowLines_.begin()) - 1;
}

// Each line the match covers gets the part of the match that lies in its own text.
void CBoostRegExpEngineFile::RecordMatch(int position, int length)
{
    const int end = position + length;
    const size_t last = FindWindowLine(end);
    for (size_t i = FindWindowLine(position); i <= last; ++i) {
        CRegExLine& entry = windowLines_[i];
        const int from = std::max(position, entry.start);
        const int to = std::min(end, entry.start + entry.length);
        if (to <= from)
            continue;
        entry.line->HitList().push_back(
            CreateTextLineHit(from - entry.start, to - from, entry.line->GetOffset(), Term(), matchCounter_));
        entry.line->SetMatchState(LineStatus::Match);
    }
}

void CBoostRegExpEngineFile::Settle(int settleCount)
{
    const size_t settled = settleCount == kSettleAll ? windowLines_.size() : static_cast<size_t>(settleCount);
    for (size_t i = 0; i < settled && i < windowLines_.size(); ++i)
        if (windowLines_[i].line->GetMatchState() == LineStatus::Pending)
            windowLines_[i].line->SetMatchState(LineStatus::NoMatch);
}

template <typename Char>
void CBoostRegExpEngineFile::Trim(CTextFileBuilder<Char>& window, int settleCount)
{
    if (settleCount == kSettleAll) {
        windowLines_.clear();
        window.ClearText();
        return;
    }
    windowLines_.erase(windowLines_.begin(), windowLines_.begin() + settleCount);
    const int removed = window.RemoveFront(windowLines_.front().start);
    for (auto& entry : windowLines_)
        entry.start -= removed;
}

template <typename Char>
HRESULT CBoostRegExpEngineFile::MatchWindowText(const CRegularExpression<Char>& expression,
                                                CTextFileBuilder<Char>& window, int settleCount)
{
    return Boundary(__FILE__, [&] {
        // Settling every line the window holds would leave nothing to carry into the next pass.
        if (settleCount != kSettleAll && static_cast<size_t>(settleCount) >= windowLines_.size())
            WM_THROW_IF_FAILED(kInconsistentData, u"Partial match leaving empty buffer");
        const bool collects = windowLines_.front().line->GetFlag();
        const CRegExLine& lastSettled =
            settleCount == kSettleAll ? windowLines_.back() : windowLines_[static_cast<size_t>(settleCount) - 1];
        // Matches from here on stay for a later pass, which sees what follows them.
        const int limit = lastSettled.start + lastSettled.length;
        auto examine = [&](int position, int length) {
            ++matchCounter_;
            if (position >= limit || length == 0)
                return;
            // A matching file is matched whether or not its lines are collected.
            fileMatched_ = true;
            if (collects)
                RecordMatch(position, length);
        };
        BOOLEANEXPRESSION::CRegexMatchCallback receiver(examine);
        const bool found = expression.Search(window.Text().view(), &receiver);
        Settle(settleCount);
        Trim(window, settleCount);
        heldCharacters_ = window.Text().GetLength();
        return found ? INTERNAL_IFC::SEARCH_S_MATCH : S_OK;
    });
}

void CBoostRegExpEngineFile::EmptyWindows()
{
    wideWindow_.reset();
    narrowWindow_.reset();
    pendingLines_.clear();
    windowLines_.clear();
    matchCounter_ = 0;
    heldCharacters_ = 0;
}

void CBoostRegExpEngineFile::FinishFile(int lastLineNumber)
{
    if (!pendingLines_.empty() && pendingLines_.back()->GetLineNumber() < lastLineNumber)
        pendingLines_.push_back(MakeEndOfInputLine(*pendingLines_.back(), lastLineNumber));
    // A failure here is already in the host's log; the next file starts afresh either way.
    MatchBuffer(kSettleAll);
    EmptyWindows();
}
