#pragma once
// Puts back, at the end of a test, the process-wide translation list that was in force at its start.

#include <vector>

#include "Wordmill/interpret/text/CharTranslationList.h"

class TranslationListGuard {
public:
    TranslationListGuard() : saved_(GetCharTranslationList()->Pairs()) {}
    ~TranslationListGuard() { ReplaceCharTranslationList(saved_); }
    TranslationListGuard(const TranslationListGuard&) = delete;
    TranslationListGuard& operator=(const TranslationListGuard&) = delete;

private:
    std::vector<CharTranslationPair> saved_;
};
