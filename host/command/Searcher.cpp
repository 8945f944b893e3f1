/*
 * Hands the library's per-line and per-file calls to one pattern matcher, keeping in more_ whether
 * it wants further lines.
 */
#include "Searcher.h"

#include "wordmill/TextLine.h"

CSearcher::CSearcher(std::shared_ptr<INTERNAL_IFC::IPatternMatcher> matcher, bool skipBinaryCheck,
                     const std::atomic<bool>& stop)
    : matcher_(std::move(matcher)), skipBinaryCheck_(skipBinaryCheck), stop_(stop)
{
}

static_assert(INTERNAL_IFC::kPatternMatched == S_OK && INTERNAL_IFC::kPatternNotMatched > 0);

// The matcher answers as the searcher does: kPatternMatched is S_OK, kPatternNotMatched is positive.
HRESULT CSearcher::MatchLine(const CStringW&, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    return matcher_->MatchLineAndContinue(line, &more_);
}

// One searcher serves file after file, so the last file's binary mark goes first; ShouldContinue
// is asked only after the reset.
void CSearcher::BeginFile()
{
    binary_ = false;
    matcher_->ResetFile();
    more_ = matcher_->ShouldContinue();
}

int COptions::GetMaxLineLength()
{
    return kNoLengthLimit;
}
