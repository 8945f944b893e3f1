// Random boolean expressions (AND, OR, NOT, groups, NEAR, line ranges) matched through the pattern
// matcher, checked against a small evaluator that follows the language's rules directly: both widths,
// both modes, collecting or not, one matcher over several files. Fixed rows hold expressions that
// once went wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/engines/EngineTestSupport.h"
#include "wordmill/EngineKinds.h"

namespace {

using enginetest::FileRun;
using enginetest::kLineBreakLength;
using enginetest::Width;

// ---- The evaluator -------------------------------------------------------------------------------

struct Line {
    int number;
    LONGLONG offset;
    std::u16string text;
};
using View = std::vector<const Line*>;

struct Occurrence {
    LONGLONG start;
    LONGLONG end;
};
// Hits that together satisfy one side of a NEAR.
using Combo = std::vector<Occurrence>;

struct Node;
using NodePtr = std::shared_ptr<const Node>;

inline constexpr int kOpenEnd = -1;
struct Range {
    int first;
    int last;  // kOpenEnd: every line from first on
    bool Holds(int number) const { return number >= first && (last == kOpenEnd || number <= last); }
};

struct Child {
    bool orJoined = false;     // joined to the child before it by OR, else by AND
    bool explicitAnd = false;  // the AND is written
    bool negated = false;
    std::optional<Range> range;
    NodePtr node;
};

struct Node {
    enum class Kind { Term, Group, Near } kind = Kind::Term;
    char16_t word = 0;
    std::vector<Child> children;  // a group's
    NodePtr left;
    NodePtr right;
    int distance = 0;
    bool rightNegated = false;
};

std::vector<Occurrence> Find(char16_t word, const View& view)
{
    std::vector<Occurrence> found;
    for (const Line* line : view)
        for (size_t i = 0; i < line->text.size(); ++i)
            if (line->text[i] == word)
                found.push_back({line->offset + static_cast<LONGLONG>(i), line->offset + static_cast<LONGLONG>(i) + 1});
    return found;
}

// Near: at most distance characters lie between the two.
bool IsNear(const Occurrence& a, const Occurrence& b, int distance)
{
    const LONGLONG gap = std::max(a.start, b.start) - std::min(a.end, b.end);
    return gap <= distance;
}

bool AllNear(const Combo& x, const Combo& y, int distance)
{
    for (const auto& a : x)
        for (const auto& b : y)
            if (!IsNear(a, b, distance))
                return false;
    return true;
}

bool Holds(const Node& node, const View& view);

// A NEAR side: a term, a group of terms all joined by AND or all by OR, or a NEAR without NOT.
std::vector<Combo> Combos(const Node& node, const View& view)
{
    std::vector<Combo> combos;
    switch (node.kind) {
        case Node::Kind::Term:
            for (const auto& occurrence : Find(node.word, view))
                combos.push_back({occurrence});
            break;
        case Node::Kind::Group: {
            const bool alternatives = node.children.size() > 1 && node.children[1].orJoined;
            if (alternatives) {
                for (const auto& child : node.children)
                    for (auto& combo : Combos(*child.node, view))
                        combos.push_back(std::move(combo));
                break;
            }
            combos.push_back({});
            for (const auto& child : node.children) {
                const std::vector<Combo> childCombos = Combos(*child.node, view);
                std::vector<Combo> product;
                for (const auto& done : combos)
                    for (const auto& more : childCombos) {
                        Combo joined = done;
                        joined.insert(joined.end(), more.begin(), more.end());
                        product.push_back(std::move(joined));
                    }
                combos = std::move(product);
            }
            break;
        }
        case Node::Kind::Near: {
            const std::vector<Combo> rights = Combos(*node.right, view);
            for (const auto& x : Combos(*node.left, view))
                for (const auto& y : rights)
                    if (AllNear(x, y, node.distance)) {
                        Combo joined = x;
                        joined.insert(joined.end(), y.begin(), y.end());
                        combos.push_back(std::move(joined));
                    }
            break;
        }
    }
    return combos;
}

bool ChildHolds(const Child& child, const View& view)
{
    View seen = view;
    if (child.range) {
        std::erase_if(seen, [&](const Line* line) { return !child.range->Holds(line->number); });
        if (seen.empty())
            return false;
    }
    return Holds(*child.node, seen) != child.negated;
}

bool Holds(const Node& node, const View& view)
{
    switch (node.kind) {
        case Node::Kind::Term:
            return !Find(node.word, view).empty();
        case Node::Kind::Near:
            if (!node.rightNegated)
                return !Combos(node, view).empty();
            // Some hit of the left term with no hit of the right one within the distance.
            for (const auto& a : Find(node.left->word, view)) {
                const auto rights = Find(node.right->word, view);
                if (std::none_of(rights.begin(), rights.end(),
                                 [&](const Occurrence& b) { return IsNear(a, b, node.distance); }))
                    return true;
            }
            return false;
        case Node::Kind::Group: {
            // AND binds more tightly than OR.
            bool any = false;
            bool run = true;
            for (size_t i = 0; i < node.children.size(); ++i) {
                if (i > 0 && node.children[i].orJoined) {
                    any = any || run;
                    run = true;
                }
                run = run && ChildHolds(node.children[i], view);
            }
            return any || run;
        }
    }
    return false;
}

// ---- Writing an expression -----------------------------------------------------------------------

std::u16string Number(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string RenderChildren(const std::vector<Child>& children);

std::u16string RenderNear(const Node& near);

std::u16string RenderSide(const Node& side, bool left)
{
    switch (side.kind) {
        case Node::Kind::Term:
            return std::u16string(1, side.word);
        case Node::Kind::Group:
            return u"(" + RenderChildren(side.children) + u")";
        case Node::Kind::Near:
            // NEAR chains to the left.
            return left ? RenderNear(side) : u"(" + RenderNear(side) + u")";
    }
    return {};
}

std::u16string RenderNear(const Node& near)
{
    return RenderSide(*near.left, true) + u" NEAR:" + Number(near.distance) + u" " +
           (near.rightNegated ? u"NOT " : u"") + RenderSide(*near.right, false);
}

std::u16string RenderRange(const Range& range)
{
    std::u16string text = u"LINES:" + Number(range.first);
    if (range.last == kOpenEnd)
        return text + u"+";
    if (range.last != range.first)
        text += u"-" + Number(range.last);
    return text;
}

std::u16string RenderChildren(const std::vector<Child>& children)
{
    std::u16string text;
    for (size_t i = 0; i < children.size(); ++i) {
        const Child& child = children[i];
        if (i > 0)
            text += child.orJoined ? u" OR " : child.explicitAnd ? u" AND " : u" ";
        std::u16string prefix;
        if (child.negated)
            prefix += u"NOT ";
        if (child.range)
            prefix += RenderRange(*child.range) + u" ";
        const Node& node = *child.node;
        if (node.kind == Node::Kind::Near)
            text += prefix.empty() ? RenderNear(node) : prefix + u"(" + RenderNear(node) + u")";
        else
            text += prefix + RenderSide(node, true);
    }
    return text;
}

// ---- Random expressions and files ----------------------------------------------------------------

inline constexpr char16_t kWords[] = {u'a', u'b', u'c'};
inline constexpr char16_t kFiller = u'x';
inline constexpr int kMaxDepth = 3;
inline constexpr int kMaxChildren = 3;
inline constexpr int kMaxDistance = 6;
inline constexpr int kMaxLines = 6;
inline constexpr int kMaxTokens = 5;

class CRandomMaker final {
public:
    explicit CRandomMaker(unsigned seed) : random_(seed) {}

    NodePtr Root() { return Group(kMaxDepth, false); }

    std::vector<std::u16string> File()
    {
        std::vector<std::u16string> lines(Below(kMaxLines) + 1);
        for (auto& line : lines) {
            const int tokens = Below(kMaxTokens) + 1;
            for (int i = 0; i < tokens; ++i) {
                if (i > 0)
                    line += Chance(4) ? u"  " : u" ";
                line += Chance(4) ? kFiller : kWords[Below(std::size(kWords))];
            }
        }
        return lines;
    }

    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    // One time in n.
    bool Chance(int n) { return Below(n) == 0; }

private:
    NodePtr Term()
    {
        auto node = std::make_shared<Node>();
        node->word = kWords[Below(std::size(kWords))];
        return node;
    }

    // Children of a line range, and NEAR sides, carry no NOT: what NOT means there is not asked here.
    NodePtr Group(int depth, bool inRange)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Group;
        const int count = Below(kMaxChildren) + 1;
        for (int i = 0; i < count; ++i) {
            Child child;
            child.orJoined = i > 0 && Chance(3);
            child.explicitAnd = !child.orJoined && Chance(3);
            child.negated = !inRange && Chance(5);
            if (!child.negated && Chance(5)) {
                const int first = Below(kMaxLines) + 1;
                const int shape = Below(3);
                child.range = Range{first, shape == 0 ? first : shape == 1 ? first + Below(kMaxLines) : kOpenEnd};
            }
            const bool ranged = inRange || child.range.has_value();
            const int pick = depth > 0 ? Below(4) : 0;
            child.node = pick == 1 ? Group(depth - 1, ranged) : pick >= 2 ? Near(depth - 1) : Term();
            node->children.push_back(std::move(child));
        }
        return node;
    }

    NodePtr Side(int depth)
    {
        switch (depth > 0 ? Below(5) : Below(3)) {
            case 0:
                return Term();
            case 1:
            case 2: {
                auto group = std::make_shared<Node>();
                group->kind = Node::Kind::Group;
                const bool alternatives = Chance(2);
                for (int i = 0; i < 2; ++i) {
                    Child child;
                    child.orJoined = i > 0 && alternatives;
                    child.node = Term();
                    group->children.push_back(std::move(child));
                }
                return group;
            }
            default:
                return Near(depth - 1, false);
        }
    }

    NodePtr Near(int depth, bool mayNegate = true)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Near;
        node->distance = Below(kMaxDistance) + 1;
        node->rightNegated = mayNegate && Chance(4);
        node->left = node->rightNegated ? Term() : Side(depth);
        node->right = node->rightNegated ? Term() : Side(depth);
        return node;
    }

    std::mt19937 random_;
};

std::vector<Line> LinesOf(const std::vector<std::u16string>& texts)
{
    std::vector<Line> lines;
    LONGLONG offset = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        lines.push_back({static_cast<int>(i) + 1, offset, texts[i]});
        offset += static_cast<LONGLONG>(texts[i].size()) + kLineBreakLength;
    }
    return lines;
}

struct Expected {
    std::vector<int> matchingLines;  // line mode
    bool fileMatches = false;        // file mode
};

Expected Evaluate(const Node& root, const std::vector<std::u16string>& texts)
{
    const auto lines = LinesOf(texts);
    Expected expected;
    View all;
    for (const auto& line : lines) {
        all.push_back(&line);
        if (Holds(root, View{&line}))
            expected.matchingLines.push_back(line.number);
    }
    expected.fileMatches = Holds(root, all);
    return expected;
}

std::string Describe(const std::u16string& expression, const std::vector<std::u16string>& file, bool fileMode,
                     Width width, bool collect)
{
    std::string text = "expression \"" + enginetest::Narrow(expression) + "\", " + (fileMode ? "file" : "line") +
                       " mode, " + enginetest::Name(width) + (collect ? ", collecting" : "") + ", lines:";
    for (const auto& line : file)
        text += " \"" + enginetest::Narrow(line) + "\"";
    return text;
}

std::string Lines(const std::vector<int>& numbers)
{
    std::string text = "{";
    for (const int n : numbers)
        text += " " + std::to_string(n);
    return text + " }";
}

bool Contains(const std::vector<int>& numbers, int number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// In file mode a listed line carries a term of the expression and was taken by the engine.
bool ListsOnlyTakenLinesWithTerms(const FileRun& run, const std::vector<std::u16string>& file)
{
    for (const int number : run.listed) {
        const auto& text = file[static_cast<size_t>(number - 1)];
        const bool hasTerm = std::any_of(std::begin(kWords), std::end(kWords),
                                         [&](char16_t word) { return text.find(word) != std::u16string::npos; });
        if (!hasTerm || !Contains(run.answered, number))
            return false;
    }
    return true;
}

inline constexpr unsigned kSeed = 20240611;
inline constexpr int kExpressions = 4000;
inline constexpr int kFilesPerMatcher = 4;
inline constexpr int kReportedFailures = 10;

TEST(RandomExpressionTest, AgreesWithTheEvaluatorInEveryModeWidthAndCollection)
{
    CRandomMaker maker(kSeed);
    int failures = 0;
    int runs = 0;
    for (int e = 0; e < kExpressions && failures < kReportedFailures; ++e) {
        const NodePtr root = maker.Root();
        const std::u16string expression = RenderChildren(root->children);
        for (const bool fileMode : {false, true}) {
            const auto matcher =
                enginetest::CompiledMatcher(EngineKind::Boolean, fileMode ? EngineFlag::FileMode : 0, expression);
            for (int f = 0; f < kFilesPerMatcher && failures < kReportedFailures; ++f) {
                const auto file = maker.File();
                const Width width = maker.Chance(2) ? Width::Wide : Width::Narrow;
                const bool collect = maker.Chance(2);
                const Expected expected = Evaluate(*root, file);
                const FileRun run = enginetest::RunFile(*matcher, file, width, collect);
                ++runs;
                bool agrees;
                std::string detail;
                if (fileMode) {
                    agrees = run.matched == expected.fileMatches && ListsOnlyTakenLinesWithTerms(run, file);
                    detail = std::string("file matched ") + (run.matched ? "yes" : "no") + ", expected " +
                             (expected.fileMatches ? "yes" : "no") + "; listed " + Lines(run.listed);
                } else {
                    agrees =
                        run.answered == expected.matchingLines && (!collect || run.listed == expected.matchingLines);
                    detail = "lines " + Lines(run.answered) + ", expected " + Lines(expected.matchingLines) +
                             "; listed " + Lines(run.listed);
                }
                if (!agrees) {
                    ++failures;
                    ADD_FAILURE() << Describe(expression, file, fileMode, width, collect) << ": " << detail;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << "after " << runs << " runs";
}

// ---- Fixed rows ----------------------------------------------------------------------------------

struct FixedFile {
    std::vector<std::u16string> lines;
    bool matches;
    std::vector<int> listed;  // what a collecting host lists; in line mode also the lines taken
};

struct FixedRow {
    int kind;
    ULONG flags;
    const char16_t* expression;
    std::vector<FixedFile> files;  // one after another through one matcher
};

const FixedRow kFixedRows[] = {
    // A NEAR that fails makes its negation hold: the line is listed without the unpaired hit.
    {EngineKind::Boolean, 0, u"NOT (a NEAR:1 b)", {{{u"a"}, true, {1}}}},
    // A pair within the distance of a line before any right hit defeats a NOT NEAR across lines.
    {EngineKind::Boolean, EngineFlag::FileMode, u"a NOT NEAR:4 b", {{{u"x", u"a", u"b"}, false, {}}}},
    // A NEAR inside a line range is decided when the range ends.
    {EngineKind::Boolean, EngineFlag::FileMode, u"LINES:1 (a NEAR:5 b)", {{{u"a b", u"x"}, true, {1}}}},
    // What one file left pending is not paired with the next file.
    {EngineKind::Boolean, EngineFlag::FileMode, u"a NEAR:5 b", {{{u"a"}, false, {}}, {{u"b"}, false, {}}}},
    // A side that found nothing on this line has nothing of an earlier line to offer.
    {EngineKind::Boolean, 0, u"a NOT NEAR:5 LINES:1 b", {{{u"b", u"a"}, true, {2}}}},
    // A line outside the range of the NOT NEAR's group lists nothing.
    {EngineKind::Boolean, EngineFlag::FileMode, u"LINES:2 (a NOT NEAR:1 b)", {{{u"a", u"a"}, true, {2}}}},
    // The OR group keeps the NEAR inside it; a later pair is listed too.
    {EngineKind::Boolean, EngineFlag::FileMode, u"a NEAR:1 b c OR d", {{{u"a b c", u"xxxx", u"a b"}, true, {1, 3}}}},
    // The negated side of a NOT NEAR may be a NEAR itself.
    {EngineKind::Boolean, 0, u"a NOT NEAR:5 (b NEAR:5 c)", {{{u"a b c"}, false, {}}}},
    {EngineKind::Boolean, EngineFlag::FileMode, u"a NOT NEAR:5 (b NEAR:5 c)", {{{u"a b c"}, false, {}}}},
    // A group side of a NEAR spans the lines around the other side.
    {EngineKind::Boolean, EngineFlag::FileMode, u"c NEAR:2 (a b)", {{{u"a", u"c", u"b"}, true, {1, 2, 3}}}},
    // Wildcards: a first gap that is too short is one failed attempt, not the end of the search.
    {EngineKind::Boolean, EngineFlag::Wildcard, u"?at", {{{u"x at cat"}, true, {1}}}},
    {EngineKind::Boolean, EngineFlag::Wildcard, u"?a?c", {{{u"xaabc"}, true, {1}}}},
    // A DOS term's exclusions are its own.
    {EngineKind::Boolean, 0, u"DOS a;NOT:b", {{{u"a b", u"a"}, true, {2}}}},
    // A leading keyword without a left side is dropped, in line mode too.
    {EngineKind::Boolean, 0, u"AND a OR b", {{{u"b"}, true, {1}}}},
};

TEST(RandomExpressionTest, FixedRowsHoldInEveryWidthAndCollection)
{
    for (const auto& row : kFixedRows) {
        const bool fileMode = (row.flags & EngineFlag::FileMode) != 0;
        for (const Width width : enginetest::kWidths) {
            for (const bool collect : {false, true}) {
                const auto matcher = enginetest::CompiledMatcher(row.kind, row.flags, row.expression);
                for (const auto& file : row.files) {
                    const FileRun run = enginetest::RunFile(*matcher, file.lines, width, collect);
                    const std::string where = Describe(row.expression, file.lines, fileMode, width, collect);
                    EXPECT_EQ(run.matched, file.matches) << where;
                    if (collect) {
                        EXPECT_EQ(run.listed, file.listed) << where;
                    }
                    if (!fileMode) {
                        EXPECT_EQ(run.answered, file.listed) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
