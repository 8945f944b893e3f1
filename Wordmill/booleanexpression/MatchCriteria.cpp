/*
 * Reads the matching options from the configuration and turns the LIKE similarity setting into the
 * divisor the LIKE engine uses.
 */
#include "Wordmill/booleanexpression/MatchCriteria.h"

#include <algorithm>

namespace {

// The divisor runs from 8 at the strictest setting down in steps of 2.
constexpr int kLikeDivisorSteps = 4;
constexpr int kLikeDivisorStep = 2;

}  // namespace

CMatchCriteria::CMatchCriteria(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    int likeSimilarity = kLikeSimilarityMin;
    if (configuration) {
        // Each read hands over the member's initial value as the default.
        maxNearDistance_ = configuration->GetInt(kSection, OPTIONS::kMaxNearDistance, maxNearDistance_);
        useCharacterCollation_ =
            configuration->GetBool(kSection, OPTIONS::kUseCharacterCollation, useCharacterCollation_);
        normalizeQuotes_ = configuration->GetBool(kSection, OPTIONS::kNormalizeQuotes, normalizeQuotes_);
        strictMatchFilename_ = configuration->GetBool(kSection, OPTIONS::kStrictMatchFilename, strictMatchFilename_);
        normalizeQuotesList_ =
            CStringW(configuration->GetString(kSection, OPTIONS::kNormalizeQuotesList, normalizeQuotesList_.str()));
        likeSimilarity = configuration->GetInt(kSection, OPTIONS::kLikeSimilarity, likeSimilarity);
    }
    // Computed outside the branch, so an empty configuration still gives the strictest divisor, 8,
    // and not the member's initial 0.
    likeDivisor_ = LikeDivisorOf(likeSimilarity);
}

int CMatchCriteria::LikeDivisorOf(int likeSimilarity)
{
    const int clamped = std::clamp(likeSimilarity, kLikeSimilarityMin, kLikeSimilarityMax);
    // 0 gives (4 - 0) * 2 = 8 and 3 gives 2. Unclamped, a setting of 4 would give a divisor of 0.
    return (kLikeDivisorSteps - clamped) * kLikeDivisorStep;
}
