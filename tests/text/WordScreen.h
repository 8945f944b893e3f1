#pragma once
// A screen of many lines that finds the first place where its word starts, in either width: a line
// below it cannot hold the word. An empty word is found nowhere, so every line may be left out. It
// counts how often it was asked, and of how many units.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "Wordmill/frame/LineScreen.h"

class WordScreen final : public ILineScreen {
public:
    // The word is ASCII, so that its narrow form is unit for unit the same.
    explicit WordScreen(std::u16string word) : word_(std::move(word)), narrow_(word_.begin(), word_.end()) {}
    WordScreen(const WordScreen&) = delete;
    WordScreen& operator=(const WordScreen&) = delete;

    size_t FirstCandidate(std::string_view text) override { return Find(text, std::string_view(narrow_)); }
    size_t FirstCandidate(std::u16string_view text) override { return Find(text, std::u16string_view(word_)); }

    int asked = 0;
    size_t unitsAsked = 0;

private:
    template <typename View>
    size_t Find(View text, View word)
    {
        ++asked;
        unitsAsked += text.size();
        return word.empty() ? text.size() : std::min(text.find(word), text.size());
    }

    std::u16string word_;
    std::string narrow_;
};
