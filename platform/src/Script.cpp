/*
 * Names the languages a text may be written in, judging first by its scripts. One pass notes which
 * scripts occur; Korean, Japanese and Chinese are decided from that alone. Only when letters of
 * some other script occur is the text converted to UTF-8 and given to a detector in a separately
 * loaded module, whose tags follow the script-based ones without repeats. The result is false only
 * when that detector was needed and could not be had, and the tags found by script are in the list
 * even then.
 */
#include "platform/Script.h"

#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "LanguageDetector.h"
#include "LayerModules.h"

namespace {

constexpr std::u16string_view kKoreanTag = u"ko";
constexpr std::u16string_view kJapaneseTag = u"ja";
constexpr std::u16string_view kChineseTag = u"zh";
constexpr UChar32 kReplacement = 0xFFFD;

struct ScriptCensus {
    bool hangul = false;
    bool kana = false;
    bool han = false;
    bool otherLetters = false;
};

ScriptCensus TakeCensus(std::u16string_view text)
{
    ScriptCensus census;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 ch;
        // The macro moves the index past one whole code point, two units for a surrogate pair,
        // which is why the loop header has no increment.
        U16_NEXT(text.data(), i, length, ch);
        UErrorCode status = U_ZERO_ERROR;
        switch (uscript_getScript(ch, &status)) {
            case USCRIPT_HANGUL:
                census.hangul = true;
                break;
            case USCRIPT_HIRAGANA:
            case USCRIPT_KATAKANA:
            case USCRIPT_KATAKANA_OR_HIRAGANA:
                census.kana = true;
                break;
            case USCRIPT_HAN:
                census.han = true;
                break;
            // Digits, punctuation, spaces and combining marks are shared between scripts and say
            // nothing about the language.
            case USCRIPT_COMMON:
            case USCRIPT_INHERITED:
            case USCRIPT_UNKNOWN:
            case USCRIPT_INVALID_CODE:
                break;
            default:
                census.otherLetters = true;
        }
    }
    return census;
}

std::string ToUtf8(std::u16string_view text)
{
    const auto length = static_cast<int32_t>(text.size());
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Called without a buffer, this only measures. It leaves a buffer overflow in the status,
    // which must be reset before the second call because ICU functions do nothing when handed a
    // failed status. Unpaired surrogates become U+FFFD instead of failing the conversion.
    u_strToUTF8WithSub(nullptr, 0, &needed, text.data(), length, kReplacement, nullptr, &status);
    std::string utf8(static_cast<size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), needed, &needed, text.data(), length, kReplacement, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    utf8.resize(static_cast<size_t>(needed));
    return utf8;
}

// The script test alone decides the three languages; the detector's guesses for them are dropped.
bool IsScriptDecided(std::u16string_view tag)
{
    // Prefixes are compared so that longer tags such as zh-Hant count too.
    return tag.starts_with(kKoreanTag) || tag.starts_with(kJapaneseTag) || tag.starts_with(kChineseTag);
}

using DetectLanguages = int (*)(const char* utf8, int length, const char** codes);

// Null when the detector's module cannot be loaded.
DetectLanguages Detector()
{
    // The module is looked up once, on first use; a failure is remembered as well and not tried
    // again.
    static const DetectLanguages detect = [] {
        void* module = PLATFORM::LoadLayerModule(PLATFORM::kLanguageDetectorModule);
        return module ? reinterpret_cast<DetectLanguages>(dlsym(module, PLATFORM::kLanguageDetectorEntry)) : nullptr;
    }();
    return detect;
}

bool AddDetectorTags(std::u16string_view text, std::vector<std::u16string>* tags)
{
    const DetectLanguages detect = Detector();
    if (!detect)
        return false;
    const std::string utf8 = ToUtf8(text);
    // With nothing to ask about, the detector still counts as available.
    if (utf8.empty())
        return true;
    // The loop below relies on the detector filling in no more than this many codes.
    const char* codes[PLATFORM::kDetectorRanks];
    const int found = detect(utf8.data(), static_cast<int>(utf8.size()), codes);
    for (int i = 0; i < found; ++i) {
        const std::u16string tag(codes[i], codes[i] + std::char_traits<char>::length(codes[i]));
        if (!IsScriptDecided(tag) && std::find(tags->begin(), tags->end(), tag) == tags->end())
            tags->push_back(tag);
    }
    return true;
}

}  // namespace

bool DetectLanguageTags(std::u16string_view text, std::vector<std::u16string>* tags)
{
    const ScriptCensus census = TakeCensus(text);
    tags->clear();
    if (census.hangul)
        tags->emplace_back(kKoreanTag);
    if (census.kana)
        tags->emplace_back(kJapaneseTag);
    // Korean and Japanese texts use Han characters too, so Han means Chinese only when it stands
    // without Hangul and kana: kana mixed with Han gives just ja.
    if (census.han && !census.hangul && !census.kana)
        tags->emplace_back(kChineseTag);
    return !census.otherLetters || AddDetectorTags(text, tags);
}
