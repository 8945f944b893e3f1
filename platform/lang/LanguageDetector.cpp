/*
 * Passes UTF-8 plain text to CLD2 and stores the codes of the languages it ranks, so codes needs
 * room for PLATFORM::kDetectorRanks entries.
 */
#include "LanguageDetector.h"

// The detector's header names FILE without including its header.
#include <cstdio>

#include <cld2/public/compact_lang_det.h>

extern "C" int WmDetectLanguages(const char* utf8, int length, const char** codes)
{
    CLD2::Language ranked[PLATFORM::kDetectorRanks];
    int percents[PLATFORM::kDetectorRanks];
    int textBytes = 0;
    bool reliable = false;
    CLD2::ExtDetectLanguageSummary(utf8, length, true, ranked, percents, &textBytes, &reliable);
    int found = 0;
    for (int i = 0; i < PLATFORM::kDetectorRanks; ++i) {
        if (ranked[i] == CLD2::UNKNOWN_LANGUAGE || ranked[i] == CLD2::TG_UNKNOWN_LANGUAGE || percents[i] <= 0)
            continue;
        // Skipped ranks leave no gap: when ranks 0 and 2 pass, codes[0] and codes[1] are filled.
        codes[found++] = CLD2::LanguageCode(ranked[i]);
    }
    return found;
}
