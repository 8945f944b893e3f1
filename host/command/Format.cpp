/*
 * Builds the text shown for a file's found lines. CFormat::Lines passes each found line, with the
 * lines around it, as pieces to CShownLines, which joins the pieces of one line number, skips
 * those already passed and writes a line when the next one begins. AppendHits gathers where the
 * terms lie in the joined line, and AppendText turns that into colours. The newest line is thus
 * held back until Write, which Lines calls once more after the last piece.
 */
#include "Format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "Text.h"
#include "wordmill/Hits.h"
#include "wordmill/LineMgr.h"
#include "wordmill/TextLine.h"

namespace {

constexpr char kFoundSeparator = ':';
constexpr char kAroundSeparator = '-';
constexpr char kGroupSeparator[] = "--";

constexpr char kColorPath[] = "\x1b[35m";
constexpr char kColorNumber[] = "\x1b[32m";
constexpr char kColorSeparator[] = "\x1b[36m";
constexpr char kColorEnd[] = "\x1b[0m";
// The colours of the terms, by term index.
constexpr const char* kTermColors[] = {"\x1b[1;31m", "\x1b[1;33m", "\x1b[1;34m",
                                       "\x1b[1;36m", "\x1b[1;35m", "\x1b[1;32m"};
constexpr size_t kTermColorCount = sizeof kTermColors / sizeof kTermColors[0];

void AppendColored(std::string& out, bool color, const char* start, std::string_view text)
{
    if (color)
        out += start;
    out += text;
    if (color)
        out += kColorEnd;
}

// Start and length count UTF-16 units in the joined line, not in the piece or in the UTF-8
// written.
struct Hit {
    int start;
    int length;
    int term;
};

}  // namespace

CFormat::CFormat(bool color, int linesBefore, int linesAfter)
    : color_(color), linesBefore_(linesBefore), linesAfter_(linesAfter)
{
}

std::string CFormat::Path(const std::string& display) const
{
    std::string out;
    AppendColored(out, color_, kColorPath, display);
    out += '\n';
    return out;
}

std::string CFormat::GroupSeparator() const
{
    if (linesBefore_ == 0 && linesAfter_ == 0)
        return {};
    std::string out;
    AppendColored(out, color_, kColorSeparator, kGroupSeparator);
    out += '\n';
    return out;
}

namespace {

// Appends the hits of a found line, by start, moved on by shift.
void AppendHits(std::vector<Hit>& spans, INTERNAL_IFC::ITextLine& line, int shift)
{
    CTextLineHitList<CTextLineHitPtr> hits{CTextLineHitList<CTextLineHitPtr>::HitsOnly{}};
    line.GetHitListMgr()->GetHits(hits);
    // Only the hits added here are sorted, as shift puts them after those of earlier pieces;
    // AppendText needs the whole list by start.
    const auto first = spans.size();
    for (const auto& hit : hits) {
        const auto& term = hit->GetTerm();
        spans.push_back({hit->GetStart() + shift, hit->GetLength(), term ? term->GetIndex() : 0});
    }
    std::sort(spans.begin() + static_cast<std::ptrdiff_t>(first), spans.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
}

// Hits that overlap an earlier one keep only what is left of them.
void AppendText(std::string& out, bool color, std::u16string_view text, const std::vector<Hit>& hits)
{
    if (!color) {
        AppendUtf8(out, text);
        return;
    }
    size_t at = 0;
    for (const Hit& hit : hits) {
        // The text before at is already written. With hits from 2 to 6 and from 4 to 9 in a longer
        // text, the second is cut to 6 to 9; one from 3 to 5 would shrink to nothing and be
        // skipped below. The clamps also keep each hit inside the text, so substr cannot throw.
        const size_t start = std::clamp<size_t>(static_cast<size_t>(std::max(hit.start, 0)), at, text.size());
        const size_t end = std::clamp<size_t>(
            static_cast<size_t>(std::max(hit.start, 0)) + static_cast<size_t>(std::max(hit.length, 0)), start,
            text.size());
        if (end == start)
            continue;
        AppendUtf8(out, text.substr(at, start - at));
        out += kTermColors[static_cast<size_t>(hit.term) % kTermColorCount];
        AppendUtf8(out, text.substr(start, end - start));
        out += kColorEnd;
        at = end;
    }
    AppendUtf8(out, text.substr(at));
}

void AppendNumber(std::string& out, int number)
{
    // digits10 is one less than the digits the largest int has, so two more make room for the last
    // digit and a minus sign; to_chars then cannot fail.
    char digits[std::numeric_limits<int>::digits10 + 2];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

bool Before(int number, int column, int lastNumber, int lastColumn)
{
    return number < lastNumber || (number == lastNumber && column <= lastColumn);
}

// The lines of one file in the order they are shown, each written once it is complete: the pieces of
// a line already shown join it, whichever found line brought them, and a piece that lies before
// what was shown is skipped.
class CShownLines final {
public:
    CShownLines(std::string& out, const std::string& display, bool color, std::string_view groupSeparator)
        : out_(out), display_(display), color_(color), groupSeparator_(groupSeparator)
    {
    }
    CShownLines(const CShownLines&) = delete;
    CShownLines& operator=(const CShownLines&) = delete;

    // A new line shown starts a group when startsGroup says so for its number. False when the piece
    // was skipped.
    template <typename StartsGroup>
    bool Add(INTERNAL_IFC::ITextLine& piece, bool found, StartsGroup startsGroup)
    {
        const int number = piece.GetLineNumber();
        const int column = piece.GetColumnOffset();
        if (any_ && Before(number, column, number_, column_))
            return false;
        column_ = column;
        if (!any_ || number_ != number) {
            // The old line goes out first, since Write uses the number, the found mark and the
            // group mark that are replaced next.
            Write();
            startsGroup_ = startsGroup(number);
            number_ = number;
            found_ = false;
            any_ = true;
        }
        // Taken before the text grows: a hit counts from the start of its piece and must count
        // from the start of the line.
        const int shift = static_cast<int>(text_.size());
        if (found && color_)
            AppendHits(hits_, piece, shift);
        text_ += piece.BorrowText();
        // One found piece marks the whole line as found, so it is written with ":".
        found_ = found_ || found;
        return true;
    }
    bool Any() const { return any_; }
    int LastNumber() const { return number_; }
    // Writes the line still gathered.
    void Write()
    {
        if (!any_)
            return;
        if (startsGroup_)
            out_ += groupSeparator_;
        const std::string_view separator(found_ ? &kFoundSeparator : &kAroundSeparator, 1);
        AppendColored(out_, color_, kColorPath, display_);
        AppendColored(out_, color_, kColorSeparator, separator);
        if (color_)
            out_ += kColorNumber;
        AppendNumber(out_, number_);
        if (color_)
            out_ += kColorEnd;
        AppendColored(out_, color_, kColorSeparator, separator);
        AppendText(out_, color_, text_, hits_);
        out_ += '\n';
        // number_ and column_ stay, as later pieces are still compared with them; any_ stays too,
        // so Write must not be called again before a new piece arrives.
        text_.clear();
        hits_.clear();
    }

private:
    std::string& out_;
    const std::string& display_;
    bool color_;
    std::string_view groupSeparator_;
    bool any_ = false;
    int number_ = 0;
    int column_ = INT_MIN;
    bool found_ = false;
    bool startsGroup_ = false;
    std::u16string text_;
    std::vector<Hit> hits_;
};

}  // namespace

// A group ends before a found line whose lines neither overlap nor follow on: the first line it
// shows lies beyond the line after the last one shown, and neither side's lines were cut short.
std::string CFormat::Lines(const std::string& display, INTERNAL_IFC::ILineList& lines) const
{
    std::string out;
    const std::string separator = GroupSeparator();
    CShownLines shown(out, display, color_, separator);
    bool hasPrevious = false;
    int previousAfter = 0;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const auto line = lines.GetAt(i);
        if (!line || line->IsFileNameLine())
            continue;
        auto* around = line->GetSurrounding();
        const auto linesBefore = around ? around->GetLinesBefore() : nullptr;
        const auto linesAfter = around ? around->GetLinesAfter() : nullptr;
        const int before = linesBefore ? linesBefore->GetCount() : 0;
        const int after = linesAfter ? linesAfter->GetCount() : 0;
        // Taken before this found line adds its pieces, so that the group test compares with what
        // earlier found lines showed.
        const int printedBefore = shown.Any() ? shown.LastNumber() : INT_MIN;
        bool first = true;
        const auto add = [&](INTERNAL_IFC::ITextLine& piece, bool found) {
            const bool canStartGroup = first && hasPrevious && before == linesBefore_ && previousAfter == linesAfter_;
            if (shown.Add(piece, found, [&](int number) { return canStartGroup && number > printedBefore + 1; }))
                first = false;
        };
        const auto addAll = [&](INTERNAL_IFC::ILineList* list) {
            for (int j = 0; list && j < list->GetCount(); ++j)
                if (const auto piece = list->GetAt(j))
                    add(*piece, false);
        };
        // The order matters: Add skips a piece that lies before the last one shown.
        addAll(linesBefore.get());
        add(*line, true);
        addAll(linesAfter.get());
        hasPrevious = true;
        previousAfter = after;
    }
    shown.Write();
    return out;
}
