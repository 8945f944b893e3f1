// Conversions through ICU for the pages that are not single bytes: converters are kept per thread
// (an ICU converter serves one thread at a time), callbacks give Windows' substitutes.

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "CodePageInternal.h"
#include "platform/LastError.h"

namespace PLATFORM {
namespace {

// A fifth page on the same thread pushes out the converter used longest ago.
inline constexpr size_t kConvertersPerThread = 4;
inline constexpr size_t kCountingChunk = 512;

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// The calling thread's converters, the most recent first.
class ThreadConverters {
public:
    // Returns a converter that the cache still owns, or null when ICU cannot open the page. A
    // later Get on this thread may close it, so fetch it anew for each conversion.
    UConverter* Get(const CodePage& page)
    {
        for (size_t i = 0; i < count_; ++i)
            if (slots_[i].codePage == page.codePage) {
                // Moves the hit to the front and shifts those before it back: with pages A, B, C,
                // a hit on C leaves C, A, B.
                std::rotate(slots_.begin(), slots_.begin() + i, slots_.begin() + i + 1);
                return slots_[0].converter.get();
            }
        UErrorCode error = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(page.icu->icuName.c_str(), &error));
        if (U_FAILURE(error))
            return nullptr;
        count_ = std::min(count_ + 1, kConvertersPerThread);
        // Brings the last slot in use to the front, where the assignment overwrites it. While
        // there is room that slot is empty; once four are in use it holds the least recently used
        // converter, which the assignment closes.
        std::rotate(slots_.begin(), slots_.begin() + count_ - 1, slots_.begin() + count_);
        slots_[0] = {page.codePage, std::move(converter)};
        return slots_[0].converter.get();
    }

private:
    struct Slot {
        UINT codePage = 0;
        std::unique_ptr<UConverter, ConverterCloser> converter;
    };
    std::array<Slot, kConvertersPerThread> slots_;
    size_t count_ = 0;
};

thread_local ThreadConverters t_converters;

bool IsSubstitutionReason(UConverterCallbackReason reason)
{
    return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

struct ToWideContext {
    const IcuPage* page;
    bool strict;
    // Set by the callback so that IcuToWide can tell an invalid byte in strict mode from other
    // failures.
    bool invalid;
};

void ToWideCallback(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                    UConverterCallbackReason reason, UErrorCode* error)
{
    // ICU also calls this on reset and close, when the context of an earlier conversion may be
    // gone, so the reason must be tested before context is read.
    if (!IsSubstitutionReason(reason))
        return;
    auto* state = static_cast<ToWideContext*>(const_cast<void*>(context));
    UChar substitute = state->page->unicodeDefault;
    bool extra = false;
    // Only a single failing byte is looked up. A match wins even in strict mode: on page 932, byte
    // A0 gives U+F8F0 and is no error.
    for (size_t i = 0; length == 1 && i < state->page->extraByteCount; ++i)
        if (state->page->extraBytes[i].byte == static_cast<BYTE>(codeUnits[0])) {
            substitute = state->page->extraBytes[i].ch;
            extra = true;
        }
    if (!extra && state->strict) {
        state->invalid = true;
        return;  // the error stays set and ends the conversion
    }
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &substitute, 1, 0, error);
}

struct FromWideContext {
    const IcuPage* page;
    const char* defaultBytes;
    int32_t defaultLength;
    bool usedDefault;
};

void FromWideCallback(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits, int32_t length,
                      UChar32, UConverterCallbackReason reason, UErrorCode* error)
{
    if (!IsSubstitutionReason(reason))
        return;
    auto* state = static_cast<FromWideContext*>(const_cast<void*>(context));
    *error = U_ZERO_ERROR;
    // A character that stands for an extra byte goes back to that byte and does not count as a
    // default: on page 932, U+F8F0 becomes A0.
    for (size_t i = 0; length == 1 && i < state->page->extraByteCount; ++i)
        if (state->page->extraBytes[i].ch == codeUnits[0]) {
            const char byte = static_cast<char>(state->page->extraBytes[i].byte);
            ucnv_cbFromUWriteBytes(args, &byte, 1, 0, error);
            return;
        }
    // Windows substitutes each UTF-16 unit: a character beyond the BMP takes two defaults.
    state->usedDefault = true;
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i)
        ucnv_cbFromUWriteBytes(args, state->defaultBytes, state->defaultLength, 0, error);
}

// Converts into out, or only counts when out is null. False with the last error set on failure.
template <typename Target, typename Step>
bool RunConversion(Target* out, size_t outLength, size_t* written, Step step)
{
    UErrorCode error = U_ZERO_ERROR;
    if (out) {
        // ICU moves this pointer as it writes, so written is set on failure too and then holds
        // what fitted.
        Target* target = out;
        step(&target, out + outLength, &error);
        *written = static_cast<size_t>(target - out);
        if (U_SUCCESS(error))
            return true;
        SetLastError(error == U_BUFFER_OVERFLOW_ERROR ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
        return false;
    }
    Target chunk[kCountingChunk];
    *written = 0;
    // An overflow here means a full chunk, not a failure. step keeps its source position and the
    // converter its pending output, so the next round goes on from there: 1300 units count as 512,
    // 512 and 276.
    do {
        // ICU functions return at once when handed a failure, so the overflow must be cleared
        // before each round.
        error = U_ZERO_ERROR;
        Target* target = chunk;
        step(&target, chunk + kCountingChunk, &error);
        *written += static_cast<size_t>(target - chunk);
    } while (error == U_BUFFER_OVERFLOW_ERROR);
    if (U_SUCCESS(error))
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace

bool IcuToWide(const CodePage& page, bool strict, const char* text, size_t length, WCHAR* out, size_t outLength,
               size_t* written)
{
    UConverter* converter = t_converters.Get(page);
    if (!converter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    ucnv_reset(converter);
    ToWideContext context{page.icu, strict, false};
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, ToWideCallback, &context, nullptr, nullptr, &error);
    const char* source = text;
    // source is captured by reference and advances across calls, as the counting loop needs. The
    // true argument marks the end of the input, so a character cut off there is reported and not
    // held back.
    const auto step = [&](UChar** target, UChar* limit, UErrorCode* stepError) {
        ucnv_toUnicode(converter, target, limit, &source, text + length, nullptr, true, stepError);
    };
    auto* target = reinterpret_cast<UChar*>(out);
    const bool converted = RunConversion(target, outLength, written, step);
    // After an overflow the converter still holds output that did not fit; the reset drops it.
    ucnv_reset(converter);
    // Tested before converted, because RunConversion has by then set ERROR_INVALID_PARAMETER and
    // this error is more exact.
    if (context.invalid) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    if (!converted)
        return false;
    // Replaces one unit by one unit, so a counting call can skip it and still report the right
    // length.
    if (out && page.icu->rotatesControls)
        for (size_t i = 0; i < *written; ++i)
            if (out[i] < kByteValues)
                out[i] = page.icu->rotatedToWindows[out[i]];
    return true;
}

bool IcuFromWide(const CodePage& page, const WCHAR* text, size_t length, const char* defaultBytes, size_t defaultLength,
                 char* out, size_t outLength, size_t* written, bool* usedDefault)
{
    UConverter* converter = t_converters.Get(page);
    if (!converter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // ICU's tables rotate three controls; hand it the characters it expects for them.
    std::u16string unrotated;
    // The text is copied only when it holds a control to change; otherwise ICU reads the caller's
    // buffer. The copy must live until the conversion ends, as source points into it.
    if (page.icu->rotatesControls && std::any_of(text, text + length, [&](WCHAR ch) {
            return ch < kByteValues && page.icu->windowsToRotated[ch] != ch;
        })) {
        unrotated.assign(text, length);
        for (auto& ch : unrotated)
            if (ch < kByteValues)
                ch = page.icu->windowsToRotated[ch];
        text = unrotated.data();
    }
    ucnv_reset(converter);
    FromWideContext context{page.icu, defaultBytes, static_cast<int32_t>(defaultLength), false};
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, FromWideCallback, &context, nullptr, nullptr, &error);
    const auto* source = reinterpret_cast<const UChar*>(text);
    const auto* sourceLimit = source + length;
    const auto step = [&](char** target, char* limit, UErrorCode* stepError) {
        ucnv_fromUnicode(converter, target, limit, &source, sourceLimit, nullptr, true, stepError);
    };
    const bool converted = RunConversion(out, outLength, written, step);
    ucnv_reset(converter);
    *usedDefault = context.usedDefault;
    return converted;
}

}  // namespace PLATFORM
