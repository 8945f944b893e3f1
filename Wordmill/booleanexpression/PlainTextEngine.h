#pragma once
// The engine of one plain, whole-word or wildcard term: CPlainTextEngine<C, F> with C the
// character-function class of the width and F the find policy (CPlainTextFind, CWholeWordFind,
// CBasicWildcardFind). It folds the term once, as the boolean engines fold the lines it is given, so
// every position it finds is a position in the line as it was read.
//
// Threads: read-only after construction; copies of a tree may share one engine without a lock. Each
// search writes only to the hit list of the line it is given.

#include <memory>

#include "Wordmill/booleanexpression/MatchCriteria.h"
#include "platform/CString.h"
#include "wordmill/Hits.h"
#include "wordmill/SearchLine.h"
#include "wordmill/SearchTerms.h"

namespace BOOLEANEXPRESSION {

template <typename C, typename F>
class CPlainTextEngine final {
public:
    using String = typename C::StringType;
    using Finder = F;

    // Without criteria the term is matched ignoring case.
    CPlainTextEngine(const String& pattern, bool quoted, const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                     const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& term)
        : pattern_(pattern),
          caseSensitive_(criteria && criteria->IsCaseSensitive()),
          searchText_(Folded(pattern, caseSensitive_)),
          term_(term),
          finder_(searchText_, quoted)
    {
    }

    // Records a hit for every occurrence, each search resuming after the previous occurrence, and
    // answers Match when there was one.
    LineStatus::Enum GetLineStatus(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text) const
    {
        int length = 0;
        int found = finder_.Find(text, 0, &length);
        if (found < 0)
            return LineStatus::NoMatch;
        auto& hits = line->HitList();
        const LONGLONG offset = line->GetOffset();
        while (found >= 0) {
            hits.push_back(CreateTextLineHit(found, length, offset, term_, kNoTermId));
            // A match never ends before it starts; the step keeps the search moving on any finder.
            const int next = found + (length > 0 ? length : 1);
            found = finder_.Find(text, next, &length);
        }
        return LineStatus::Match;
    }
    bool TestLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& /*line*/, const String& text) const
    {
        return finder_.Find(text, 0, nullptr) >= 0;
    }
    bool TestText(const String& text, int* /*distance*/) const { return finder_.Find(text, 0, nullptr) >= 0; }

    // The term as it was given, not folded.
    const String& GetTerm() const { return pattern_; }
    const String& GetSearchText() const { return searchText_; }
    bool IsCaseSensitive() const { return caseSensitive_; }
    int GetSearchType() const { return F::kSearchType; }
    bool HasPhrase() const { return pattern_.Find(typename C::CharType(' ')) >= 0; }

private:
    static String Folded(const String& pattern, bool caseSensitive)
    {
        String folded = pattern;
        if (!caseSensitive)
            C::MakeLower(folded);
        return folded;
    }

    String pattern_;
    bool caseSensitive_;
    String searchText_;
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> term_;
    F finder_;
};

}  // namespace BOOLEANEXPRESSION
