#pragma once
// What the line-mode and the file-mode boolean engines answer alike from their trees: compiling the
// expression, cloning, the questions about the expression and its UTF-16 tree, which tree the lines
// take, and which terms took no part in a match.
//
//   CBooleanExpEngineBase<Engine, Node, Kind>   Engine = the engine itself, which decides a line that
//                                               has a tree of its width:
//       HRESULT Engine::MatchTree(Root& root, const std::shared_ptr<ISearchLine>& line, const String& text)
//                                               and answers a line its root decided before the fold:
//       HRESULT Engine::MatchRejected(Root& root, ISearchLine& line, const String& text)
//                                               Node, Kind as for CBooleanEngineTrees
//
// The per-line path: the call from MatchLine to the engine's MatchTree is direct, not virtual.
//
// Ownership and threads: as the engine's.

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "Wordmill/booleanexpression/OperandVisitors.h"
#include "Wordmill/engine/BooleanEngineTrees.h"
#include "Wordmill/engine/ContinuingEngine.h"
#include "Wordmill/frame/LineScreen.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/ExpressionEngine.h"

template <typename Engine, template <typename> class Node, typename Kind>
class CBooleanExpEngineBase : public IContinuingEngine,
                              public INTERNAL_IFC::ITrackPositiveSearch,
                              public INTERNAL_IFC::ITrackFileExprEngine,
                              public INTERNAL_IFC::ILimitExprEngine,
                              public INTERNAL_IFC::IExpressionQuery,
                              public INTERNAL_IFC::IBooleanExpEngine {
public:
    // Leaves the engine's tracking state alone.
    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int /*reserved*/, CStringW* errorText,
                          INTERNAL_IFC::ISearchTermProvider* terms) override
    {
        for (auto& places : termPlaces_)
            places.reset();
        return trees_.Compile(expression, caseSensitive, errorText, terms, __FILE__);
    }
    // An empty expression matches every line and changes nothing.
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        if (trees_.GetExpression().IsEmpty())
            return INTERNAL_IFC::SEARCH_S_MATCH;
        return trees_.WithTreeOf(
            *line,
            [&](auto& root, const auto& text) {
                if (!currentRoot_)
                    currentRoot_ = &root;
                return Self().MatchTree(root, line, text);
            },
            [&](auto& root, const auto& text) -> HRESULT {
                if (!currentRoot_)
                    currentRoot_ = &root;
                return Self().MatchRejected(root, *line, text);
            });
    }
    // Both calls direct: the engine's class is final.
    HRESULT MatchLineAndContinue(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, bool& more) final
    {
        const HRESULT hr = CBooleanExpEngineBase::MatchLine(line);
        more = Self().ShouldContinue();
        return hr;
    }
    CStringW GetExpression() override { return trees_.GetExpression(); }
    // By the engine's copy constructor.
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override
    {
        *out = std::make_shared<Engine>(Self());
        return S_OK;
    }
    bool HasPhrase() override { return trees_.GetRootA().HasPhrase(); }

    bool IsFound() override { return currentRoot_ && currentRoot_->IsFound(); }

    void Accept(INTERNAL_IFC::IBooleanExpressionVisitor* visitor) override { trees_.GetRootW().Accept(visitor); }

    std::shared_ptr<INTERNAL_IFC::IMatchCriteria> GetMatchCriteria() override { return trees_.GetCriteria(); }
    INTERNAL_IFC::IOperandBase* GetRootExpression() override { return &trees_.GetRootW(); }
    bool IsEmpty() override { return trees_.GetRootW().GetChildCount() == 0; }

protected:
    explicit CBooleanExpEngineBase(std::shared_ptr<INTERNAL_IFC::IMatchCriteria> criteria) : trees_(std::move(criteria))
    {
    }

    // ILineScreen::FirstCandidate by the root of the text's width, when the engine may leave lines out
    // now: kNoScreen for an empty expression and for narrow lines decided on the wide tree; 0 until a
    // line has chosen the current tree (the next line would choose it), and while not now.
    std::size_t RootFirstCandidate(std::string_view text, bool now)
    {
        if (trees_.GetExpression().IsEmpty() || trees_.NarrowLosesText())
            return ILineScreen::kNoScreen;
        return currentRoot_ && now ? trees_.GetRootA().FirstCandidate(text, trees_.IsCaseSensitive()) : 0;
    }
    std::size_t RootFirstCandidate(std::u16string_view text, bool now)
    {
        if (trees_.GetExpression().IsEmpty())
            return ILineScreen::kNoScreen;
        return currentRoot_ && now ? trees_.GetRootW().FirstCandidate(text, trees_.IsCaseSensitive()) : 0;
    }
    // Trees of its own.
    CBooleanExpEngineBase(const CBooleanExpEngineBase& other) : trees_(other.trees_) {}
    CBooleanExpEngineBase& operator=(const CBooleanExpEngineBase&) = delete;
    ~CBooleanExpEngineBase() override = default;

    // The indexes of the terms of a matched tree that took no part in the match: those whose operand
    // or group did not hold. The list is the engine's until the next call.
    const std::vector<int>& TermsOutsideMatch(INTERNAL_IFC::IOperandExpression* root)
    {
        if (!termVisitor_)
            termVisitor_ = std::make_unique<BOOLEANEXPRESSION::CExtractTermListVisitor>(kSkipMatched);
        else
            termVisitor_->Clear();
        termVisitor_->VisitExpression(root);
        return termVisitor_->GetTermIndexes();
    }

    // Of the terms whose hits a found line holds, those TermsOutsideMatch would list: after every found
    // line, at the cost of its hits and not of every term. The list is the engine's until the next call.
    const std::vector<int>& HitTermsOutsideMatch(INTERNAL_IFC::IOperandExpression* root, const CTextLineHits& hits)
    {
        auto places = std::find_if(std::begin(termPlaces_), std::end(termPlaces_),
                                   [&](const auto& p) { return !p || p->Root() == root; });
        if (places == std::end(termPlaces_))
            places = std::begin(termPlaces_);
        if (!*places || (*places)->Root() != root)
            *places = std::make_unique<BOOLEANEXPRESSION::CTermPlaces>(root);
        (*places)->TermsOutsideMatch(hits, hitTermsOutside_);
        return hitTermsOutside_;
    }

    CBooleanEngineTrees<Node, Kind> trees_;
    // The tree of the width of the first line matched since the engine last let it go; null until then.
    INTERNAL_IFC::IOperandBase* currentRoot_ = nullptr;

private:
    static constexpr bool kSkipMatched = true;

    Engine& Self() { return static_cast<Engine&>(*this); }

    std::unique_ptr<BOOLEANEXPRESSION::CExtractTermListVisitor> termVisitor_;
    // One for each width's tree, made at its first found line after the expression was set.
    std::unique_ptr<BOOLEANEXPRESSION::CTermPlaces> termPlaces_[2];
    std::vector<int> hitTermsOutside_;
};
