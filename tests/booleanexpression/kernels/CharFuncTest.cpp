// The wide fold of a line into a reused buffer: position for position what the locale's fold of
// each character gives, whatever the buffer held before.

#include <gtest/gtest.h>

#include "Wordmill/booleanexpression/CharFunc.h"

namespace {

using BOOLEANEXPRESSION::CCharFuncW;

CStringW LowerOneByOne(const CStringW& text)
{
    std::u16string units = text.str();
    for (auto& ch : units)
        ch = CCharFuncW::ToLower(ch);
    return CStringW(units);
}

TEST(CharFunc, WideCopyLowerIntoAReusedBuffer)
{
    const char16_t* const lines[] = {
        u"ВНИМАНИЕ: Ёлка и ЁЖ, Ѐ Џ, × ÞÀ ß Ÿ, STRASSE, Ǆ \U0001F600 \xD800 end", u"Кот", u"",
        u"ПРОСТО ТЕКСТ, A LONGER LINE THAN THE ONE BEFORE IT, ΑΒΓ ДЕЖ",          u"Ab",
    };
    CStringW folded;
    for (const char16_t* line : lines) {
        const CStringW text(line);
        SCOPED_TRACE(testing::Message() << (&line - lines));
        CCharFuncW::CopyLower(text, folded);
        EXPECT_TRUE(folded.str() == LowerOneByOne(text).str());
        CStringW inPlace = text;
        CCharFuncW::MakeLower(inPlace);
        EXPECT_TRUE(inPlace.str() == folded.str());
    }
}

}  // namespace
