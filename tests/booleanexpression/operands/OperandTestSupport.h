#pragma once
// Operand trees built by hand as the parser builds them, fed line by line as the boolean engines feed
// them, in either width and either mode.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Wordmill/booleanexpression/ExpressionOperand.h"
#include "Wordmill/booleanexpression/ExpressionOperandFile.h"
#include "Wordmill/booleanexpression/Keyword.h"
#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "Wordmill/booleanexpression/NearOperand.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"
#include "Wordmill/booleanexpression/TextOperand.h"
#include "Wordmill/linelist/SearchLine.h"
#include "Wordmill/results/SearchTermMgr.h"
#include "common/StringUtil.h"

namespace operands_test {

using namespace BOOLEANEXPRESSION;

// ASCII text for failure messages.
inline std::string Narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

// The classes of one tree: width C, file mode or line mode.
template <typename C, bool File>
struct Tree {
    using CharFunc = C;
    using Mode = std::conditional_t<File, COperandFile<C>, COperandLine<C>>;
    using Node = std::conditional_t<File, CExpressionOperandFile<C>, CExpressionOperandLine<C>>;
    using Text = CTextOperand<Mode, CPlainTextEngine<C, CPlainTextFind<C>>, C>;
    using Near = CNearOperand<Mode, C>;
    using String = typename C::StringType;
    static constexpr bool kFileMode = File;
};

// Test texts are ASCII: the same units in both widths.
template <typename C>
typename C::StringType InWidth(std::u16string_view text)
{
    typename C::StringType::string_type units(text.begin(), text.end());
    return typename C::StringType(units);
}

// An expression as written, before it becomes a tree.
struct Expr {
    enum class Kind { Term, All, Any, Near };
    static constexpr int kOpenEnd = -1;

    Kind kind = Kind::Term;
    std::u16string word;
    std::vector<Expr> parts;  // the members of a group; a NEAR's left and right sides
    bool negated = false;
    bool ranged = false;
    int firstLine = 0;
    int lastLine = 0;  // kOpenEnd: every later line
    int distance = 0;  // a NEAR's as written; 0 stands for the configured default
};

inline Expr T(std::u16string word)
{
    Expr e;
    e.word = std::move(word);
    return e;
}
inline Expr Group(Expr::Kind kind, std::initializer_list<Expr> parts)
{
    Expr e;
    e.kind = kind;
    e.parts = parts;
    return e;
}
inline Expr All(std::initializer_list<Expr> parts)
{
    return Group(Expr::Kind::All, parts);
}
inline Expr Any(std::initializer_list<Expr> parts)
{
    return Group(Expr::Kind::Any, parts);
}
inline Expr Near(Expr left, Expr right, int distance)
{
    Expr e = Group(Expr::Kind::Near, {std::move(left), std::move(right)});
    e.distance = distance;
    return e;
}
inline Expr Not(Expr e)
{
    e.negated = !e.negated;
    return e;
}
inline Expr Lines(Expr e, int first, int last)
{
    e.ranged = true;
    e.firstLine = first;
    e.lastLine = last;
    return e;
}

inline std::shared_ptr<CKeyword> MakeKeyword(int type)
{
    auto keyword = std::make_shared<CKeyword>();
    keyword->SetType(type);
    return keyword;
}

// The operator that joins an operand as the parser writes it: main keyword, NOT and line range.
inline std::shared_ptr<COperator> MakeOperator(int type, const Expr& e)
{
    auto joining = std::make_shared<COperator>();
    joining->SetKeyword(MakeKeyword(type));
    if (e.negated)
        joining->AddModifier(MakeKeyword(KeywordType::Not));
    if (e.ranged) {
        auto range = MakeKeyword(KeywordType::LineRange);
        auto filter = std::make_shared<CSearchLineFilter>();
        filter->SetRange(e.firstLine, e.lastLine == Expr::kOpenEnd ? CSearchLineFilter::kNoEnd : e.lastLine);
        range->SetCondition(filter);
        joining->AddModifier(range);
    }
    return joining;
}

template <typename T>
class CTreeBuilder {
public:
    using ModePtr = std::shared_ptr<typename T::Mode>;

    CTreeBuilder(std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria, std::shared_ptr<CSearchTermMgr> terms)
        : criteria_(std::move(criteria)), terms_(std::move(terms))
    {
    }

    // The root "R" holds the parts of a group (or the expression alone), optimised as after a parse.
    std::shared_ptr<typename T::Node> Root(const Expr& top)
    {
        auto root = std::make_shared<typename T::Node>(u"R");
        root->SetMatchCriteria(criteria_);
        if (top.kind == Expr::Kind::All || top.kind == Expr::Kind::Any) {
            for (const auto& part : top.parts)
                root->AddChild(Build(part, JoiningOf(top)));
        } else {
            root->AddChild(Build(top, KeywordType::And));
        }
        root->Optimize(false);
        return root;
    }

    ModePtr Build(const Expr& e, int joining)
    {
        ModePtr operand;
        switch (e.kind) {
            case Expr::Kind::Term: {
                const CStringW key = FormatString(u"R:T%d", next_++);
                operand = T::Text::Make(InWidth<typename T::CharFunc>(e.word), false, criteria_,
                                        terms_->GetSearchTerm(key, CStringW(e.word)));
                break;
            }
            case Expr::Kind::All:
            case Expr::Kind::Any: {
                auto node = std::make_shared<typename T::Node>(FormatString(u"R:X%d", next_++));
                node->SetMatchCriteria(criteria_);
                for (const auto& part : e.parts)
                    node->AddChild(Build(part, JoiningOf(e)));
                operand = node;
                break;
            }
            case Expr::Kind::Near: {
                const CStringW id = FormatString(u"R:N%d", next_++);
                auto left = Build(e.parts[0], KeywordType::And);
                auto right = Build(e.parts[1], KeywordType::Near);
                operand = std::make_shared<typename T::Near>(id, left, right, criteria_, e.distance);
                break;
            }
        }
        operand->SetOperator(MakeOperator(joining, e));
        operand->SetNegated(e.negated);
        return operand;
    }

private:
    static int JoiningOf(const Expr& group)
    {
        return group.kind == Expr::Kind::Any ? KeywordType::Or : KeywordType::And;
    }

    std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria_;
    std::shared_ptr<CSearchTermMgr> terms_;
    int next_ = 0;
};

// One pooled line refilled for every line of a file, as a text object feeds an engine; offsets count
// the line breaks.
template <typename C>
class CLineFeeder {
public:
    CLineFeeder(bool collect, int breakLength)
        : line_(std::make_shared<CSearchLine>(collect)), breakLength_(breakLength)
    {
    }

    const std::shared_ptr<INTERNAL_IFC::ISearchLine>& Next(std::u16string_view text)
    {
        line_->Reset();
        if constexpr (C::kWide)
            line_->TextRecord().SetWideText(text);
        else
            line_->TextRecord().SetNarrowText(Narrowed(text));
        line_->SetLineNumber(++number_);
        line_->SetOffset(offset_);
        offset_ += static_cast<LONGLONG>(text.size()) + breakLength_;
        return line_;
    }
    // The line's text in the width, as the engine hands it to the tree.
    const typename C::StringType& Text()
    {
        if constexpr (C::kWide)
            return line_->TextRecord().GetWideText();
        else
            return line_->TextRecord().GetNarrowText();
    }

private:
    // In a buffer kept from line to line, so that feeding costs no allocation either.
    std::string_view Narrowed(std::u16string_view text)
    {
        narrow_.resize(text.size());
        std::copy(text.begin(), text.end(), narrow_.begin());
        return narrow_;
    }

    std::shared_ptr<INTERNAL_IFC::ISearchLine> line_;
    std::string narrow_;
    int breakLength_;
    int number_ = 0;
    LONGLONG offset_ = 0;
};

// The verdict of every line, as the line-mode engine decides: a root that becomes inactive ends the
// file's matching.
template <typename T>
std::vector<bool> RunLines(typename T::Node& root, const std::vector<std::u16string>& lines, bool collect,
                           int breakLength = 1)
{
    root.Reset();
    CLineFeeder<typename T::CharFunc> feeder(collect, breakLength);
    std::vector<bool> verdicts;
    for (const auto& text : lines) {
        const auto& line = feeder.Next(text);
        bool matched = false;
        if (root.IsActive()) {
            matched = root.Evaluate(line, feeder.Text());
            if (matched && collect)
                root.GetLineStatus(line, feeder.Text());
        }
        verdicts.push_back(matched);
    }
    return verdicts;
}

// What the file-mode engine asks of its root over one file.
template <typename T>
struct FileRun {
    bool matched = false;
    std::vector<LineStatus::Enum> statuses;  // NotEvaluated where the engine no longer asked
};

template <typename T>
FileRun<T> RunFile(typename T::Node& root, const std::vector<std::u16string>& lines, bool collect, int breakLength = 1)
{
    root.Reset();
    CLineFeeder<typename T::CharFunc> feeder(collect, breakLength);
    const auto shouldContinue = [&] { return root.IsActive() && (!root.IsEvaluated() || root.GetResult()); };
    FileRun<T> run;
    for (const auto& text : lines) {
        const auto& line = feeder.Next(text);
        LineStatus::Enum status = LineStatus::NotEvaluated;
        if (shouldContinue()) {
            root.Evaluate(line, feeder.Text());
            if (shouldContinue())
                status = root.GetLineStatus(line, feeder.Text());
        }
        run.statuses.push_back(status);
    }
    root.Complete();
    root.SetResult(root.GetResult());
    run.matched = root.IsEvaluated() && root.GetResult();
    return run;
}

// Both widths and both ways of feeding lines, for tests that must hold in every one of them.
struct Config {
    bool wide;
    bool collect;
};
inline constexpr Config kConfigs[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// The criteria of the tests: ignoring case, a default NEAR distance of 3.
inline constexpr int kDefaultNearDistance = 3;

class CTestCriteria final : public INTERNAL_IFC::IMatchCriteria {
public:
    explicit CTestCriteria(int maxNearDistance = kDefaultNearDistance) : maxNearDistance_(maxNearDistance) {}

    void SetCaseSensitive(bool) override {}
    bool IsCaseSensitive() override { return false; }
    int GetLikeDivisor() override { return 0; }
    int GetMaxNearDistance() override { return maxNearDistance_; }
    bool GetUseCharacterCollation() override { return false; }
    bool GetNormalizeQuotes() override { return false; }
    const WCHAR* GetNormalizeQuotesList() override { return u""; }
    int ScaleNearDistance(int value) override { return value / 5; }
    int GetScaledMaxNearDistance() override { return 0; }
    bool GetListExtraction() override { return false; }
    void SetListExtraction(bool) override {}
    bool GetReservedFlag() override { return false; }
    bool GetStrictMatchFilename() override { return false; }

private:
    int maxNearDistance_;
};

// The verdicts of one expression in one configuration.
template <typename C, bool File>
struct Verdicts {
    static std::vector<bool> Lines(const Expr& e, const std::vector<std::u16string>& lines, bool collect,
                                   int breakLength)
    {
        CTreeBuilder<Tree<C, File>> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
        auto root = builder.Root(e);
        return RunLines<Tree<C, File>>(*root, lines, collect, breakLength);
    }
    static bool Matches(const Expr& e, const std::vector<std::u16string>& lines, bool collect, int breakLength)
    {
        CTreeBuilder<Tree<C, File>> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
        auto root = builder.Root(e);
        return RunFile<Tree<C, File>>(*root, lines, collect, breakLength).matched;
    }
};

inline std::vector<bool> LineVerdicts(const Config& config, const Expr& e, const std::vector<std::u16string>& lines,
                                      int breakLength = 1)
{
    return config.wide ? Verdicts<CCharFuncW, false>::Lines(e, lines, config.collect, breakLength)
                       : Verdicts<CCharFuncA, false>::Lines(e, lines, config.collect, breakLength);
}

inline bool FileMatches(const Config& config, const Expr& e, const std::vector<std::u16string>& lines,
                        int breakLength = 1)
{
    return config.wide ? Verdicts<CCharFuncW, true>::Matches(e, lines, config.collect, breakLength)
                       : Verdicts<CCharFuncA, true>::Matches(e, lines, config.collect, breakLength);
}

}  // namespace operands_test
