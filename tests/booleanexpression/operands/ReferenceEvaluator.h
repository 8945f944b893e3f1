#pragma once
// The obvious evaluator that the operand trees are checked against: plain boolean logic over the
// occurrences of the terms, with positions counted in the file.
//
// A term holds in a scope (one line, or the whole file) when it occurs on a line of the scope that its
// line ranges and those of the operands around it allow. A NEAR holds when some combination of its
// left side's hits has every hit within the distance of every hit of some combination of its right
// side's; a NOT NEAR when some combination of the left side is within the distance of no combination
// of the right side. A term's combinations are its hits one by one; an AND group's, one hit of every
// member; an OR group's, the hits of any member; a NEAR's, the joined pairs that pass.

#include <algorithm>
#include <string>
#include <vector>

#include "OperandTestSupport.h"

namespace operands_test {

class CReferenceEvaluator {
public:
    CReferenceEvaluator(const std::vector<std::u16string>& lines, int breakLength) : lines_(lines)
    {
        LONGLONG offset = 0;
        for (const auto& line : lines_) {
            offsets_.push_back(offset);
            offset += static_cast<LONGLONG>(line.size()) + breakLength;
        }
    }

    std::vector<bool> LineVerdicts(const Expr& top) const
    {
        std::vector<bool> verdicts;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            Scope scope(lines_.size(), false);
            scope[i] = true;
            verdicts.push_back(Holds(top, scope, true));
        }
        return verdicts;
    }

    bool FileVerdict(const Expr& top) const { return Holds(top, Scope(lines_.size(), true), false); }

private:
    using Scope = std::vector<bool>;
    struct Hit {
        LONGLONG position;
        LONGLONG length;
    };
    using Combo = std::vector<Hit>;

    Scope Within(const Expr& e, Scope scope) const
    {
        if (e.ranged)
            for (std::size_t i = 0; i < scope.size(); ++i) {
                const int number = static_cast<int>(i) + 1;
                scope[i] = scope[i] && number >= e.firstLine && (e.lastLine == Expr::kOpenEnd || number <= e.lastLine);
            }
        return scope;
    }

    bool Holds(const Expr& e, const Scope& outer, bool lineMode) const
    {
        const Scope scope = Within(e, outer);
        const bool takesPart = !lineMode || std::find(scope.begin(), scope.end(), true) != scope.end();
        return (takesPart && Raw(e, scope, lineMode)) != e.negated;
    }

    bool Raw(const Expr& e, const Scope& scope, bool lineMode) const
    {
        const auto holds = [&](const Expr& part) { return Holds(part, scope, lineMode); };
        switch (e.kind) {
            case Expr::Kind::Term:
                return !HitsOf(e.word, scope).empty();
            case Expr::Kind::All:
                return std::all_of(e.parts.begin(), e.parts.end(), holds);
            case Expr::Kind::Any:
                return std::any_of(e.parts.begin(), e.parts.end(), holds);
            case Expr::Kind::Near:
                return NearHolds(e, scope);
        }
        return false;
    }

    bool NearHolds(const Expr& e, const Scope& scope) const
    {
        const auto left = CombosOf(e.parts[0], scope);
        const auto right = CombosOf(e.parts[1], scope);
        const int distance = DistanceOf(e);
        if (!e.parts[1].negated) {
            for (const auto& l : left)
                for (const auto& r : right)
                    if (AllNear(l, r, distance))
                        return true;
            return false;
        }
        return std::any_of(left.begin(), left.end(), [&](const Combo& l) {
            return std::none_of(right.begin(), right.end(), [&](const Combo& r) { return AllNear(l, r, distance); });
        });
    }

    std::vector<Combo> CombosOf(const Expr& side, const Scope& outer) const
    {
        const Scope scope = Within(side, outer);
        std::vector<Combo> combos;
        switch (side.kind) {
            case Expr::Kind::Term:
                for (const auto& hit : HitsOf(side.word, scope))
                    combos.push_back({hit});
                break;
            case Expr::Kind::Any:
                for (const auto& part : side.parts)
                    for (auto& combo : CombosOf(part, scope))
                        combos.push_back(std::move(combo));
                break;
            case Expr::Kind::All:
                combos.push_back({});
                for (const auto& part : side.parts) {
                    std::vector<Combo> product;
                    for (const auto& combo : combos)
                        for (const auto& added : CombosOf(part, scope)) {
                            Combo joined = combo;
                            joined.insert(joined.end(), added.begin(), added.end());
                            product.push_back(std::move(joined));
                        }
                    combos.swap(product);
                }
                break;
            case Expr::Kind::Near: {
                const int distance = DistanceOf(side);
                for (const auto& l : CombosOf(side.parts[0], scope))
                    for (const auto& r : CombosOf(side.parts[1], scope))
                        if (AllNear(l, r, distance)) {
                            Combo joined = l;
                            joined.insert(joined.end(), r.begin(), r.end());
                            combos.push_back(std::move(joined));
                        }
                break;
            }
        }
        return combos;
    }

    static int DistanceOf(const Expr& near) { return near.distance > 0 ? near.distance : kDefaultNearDistance; }

    // The end of the hit that starts first minus the start of the other; with equal starts the right
    // side's hit counts as the first.
    static bool IsNear(const Hit& left, const Hit& right, int distance)
    {
        const LONGLONG d = left.position >= right.position ? right.position + right.length - left.position
                                                           : left.position + left.length - right.position;
        return std::abs(d) <= distance;
    }

    static bool AllNear(const Combo& left, const Combo& right, int distance)
    {
        for (const auto& l : left)
            for (const auto& r : right)
                if (!IsNear(l, r, distance))
                    return false;
        return true;
    }

    // Occurrences one after the other, without overlap, as the plain-text engine finds them.
    std::vector<Hit> HitsOf(const std::u16string& word, const Scope& scope) const
    {
        std::vector<Hit> hits;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!scope[i])
                continue;
            for (auto found = lines_[i].find(word); found != std::u16string::npos;
                 found = lines_[i].find(word, found + word.size()))
                hits.push_back({offsets_[i] + static_cast<LONGLONG>(found), static_cast<LONGLONG>(word.size())});
        }
        return hits;
    }

    std::vector<std::u16string> lines_;
    std::vector<LONGLONG> offsets_;
};

}  // namespace operands_test
