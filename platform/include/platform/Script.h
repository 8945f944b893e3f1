#pragma once
// Which languages a text is written in. Where a script names one language, the script decides: Hangul
// is Korean ("ko"), kana is Japanese ("ja"), Han without kana or Hangul is Chinese ("zh"). Letters of
// other scripts go to a statistical detector, best effort: short or mixed text may give no tag for
// them. Never throws for any input; ill-formed UTF-16 is read with replacement characters.
// Any thread may call; nothing is shared between calls.

#include <string>
#include <string_view>
#include <vector>

// The tags found, each once, into *tags (emptied first): the script tags first (ko, ja, zh in that
// order), then the detector's with the most likely first. None for a text without letters. False when
// the text needed the detector and its module could not be loaded; the script tags are given still.
bool DetectLanguageTags(std::u16string_view text, std::vector<std::u16string>* tags);
