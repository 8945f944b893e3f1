#include "Format.h"

#include <algorithm>
#include <climits>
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

// One line, or one piece of a line, as the list holds it.
struct Piece {
    struct Hit {
        int start;
        int length;
        int term;
    };
    int number;
    int column;
    std::u16string text;
    bool found;
    std::vector<Hit> hits;
};

// A found line with the lines around it, as the list holds them.
struct Block {
    std::vector<Piece> pieces;
    int before = 0;
    int after = 0;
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

std::vector<Piece::Hit> HitsOf(INTERNAL_IFC::ITextLine& line)
{
    CTextLineHitList<CTextLineHitPtr> hits;
    line.GetHitListMgr()->GetHits(hits);
    std::vector<Piece::Hit> spans;
    for (const auto& hit : hits) {
        const auto& term = hit->GetTerm();
        spans.push_back({hit->GetStart(), hit->GetLength(), term ? term->GetIndex() : 0});
    }
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return spans;
}

// Only colour shows the hits: without it they are not read.
void AddPlain(std::vector<Piece>& pieces, INTERNAL_IFC::ITextLine& line, bool found, bool color)
{
    pieces.push_back({line.GetLineNumber(), line.GetColumnOffset(), line.GetText().str(), found,
                      found && color ? HitsOf(line) : std::vector<Piece::Hit>()});
}

void AddAll(std::vector<Piece>& pieces, INTERNAL_IFC::ILineList& lines)
{
    for (int i = 0; i < lines.GetCount(); ++i)
        if (const auto line = lines.GetAt(i))
            AddPlain(pieces, *line, false, false);
}

bool Before(const Piece& a, int number, int column)
{
    return a.number < number || (a.number == number && a.column <= column);
}

}  // namespace

namespace {
// Hits that overlap an earlier one keep only what is left of them.
void AppendText(std::string& out, bool color, const Piece& line)
{
    const std::u16string_view text = line.text;
    if (!color) {
        AppendUtf8(out, text);
        return;
    }
    size_t at = 0;
    for (const Piece::Hit& hit : line.hits) {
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

void AppendLine(std::string& out, bool color, const std::string& display, const Piece& line)
{
    const std::string_view separator(line.found ? &kFoundSeparator : &kAroundSeparator, 1);
    AppendColored(out, color, kColorPath, display);
    AppendColored(out, color, kColorSeparator, separator);
    AppendColored(out, color, kColorNumber, std::to_string(line.number));
    AppendColored(out, color, kColorSeparator, separator);
    AppendText(out, color, line);
    out += '\n';
}

}  // namespace

std::string CFormat::Lines(const std::string& display, INTERNAL_IFC::ILineList& lines) const
{
    std::vector<Block> blocks;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const auto line = lines.GetAt(i);
        if (!line || line->IsFileNameLine())
            continue;
        Block block;
        if (auto* around = line->GetSurrounding()) {
            block.before = around->GetLinesBefore()->GetCount();
            block.after = around->GetLinesAfter()->GetCount();
            AddAll(block.pieces, *around->GetLinesBefore());
            AddPlain(block.pieces, *line, true, color_);
            AddAll(block.pieces, *around->GetLinesAfter());
        } else {
            AddPlain(block.pieces, *line, true, color_);
        }
        blocks.push_back(std::move(block));
    }

    // One entry per line shown, in order; a piece of a line already shown joins it, whichever found
    // line brought it. A group ends before a found line whose lines neither overlap nor follow on.
    struct Shown {
        Piece line;
        bool startsGroup;
    };
    std::vector<Shown> shown;
    int lastColumn = INT_MIN;
    const Block* previous = nullptr;
    for (Block& block : blocks) {
        const int printedBefore = shown.empty() ? INT_MIN : shown.back().line.number;
        bool first = true;
        for (Piece& piece : block.pieces) {
            if (!shown.empty() && Before(piece, shown.back().line.number, lastColumn))
                continue;
            lastColumn = piece.column;
            if (!shown.empty() && shown.back().line.number == piece.number) {
                Piece& line = shown.back().line;
                const int shift = static_cast<int>(line.text.size());
                for (Piece::Hit hit : piece.hits) {
                    hit.start += shift;
                    line.hits.push_back(hit);
                }
                line.text += piece.text;
                line.found = line.found || piece.found;
            } else {
                const bool apart = first && previous && block.before == linesBefore_ &&
                                   previous->after == linesAfter_ && piece.number > printedBefore + 1;
                shown.push_back({std::move(piece), apart});
            }
            first = false;
        }
        previous = &block;
    }
    std::string out;
    for (const Shown& line : shown) {
        if (line.startsGroup)
            out += GroupSeparator();
        AppendLine(out, color_, display, line.line);
    }
    return out;
}
