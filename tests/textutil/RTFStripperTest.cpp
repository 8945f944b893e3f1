// The RTF stripper, one table of documents with their text and result; malformed documents are rows
// of it, and so are the parameters that once overflowed or swallowed text.

#include <gtest/gtest.h>

#include <string>

#include "Wordmill/textutil/RTFStripper.h"

namespace {

// Feeds RTF inputs to the stripper and compares both the returned HRESULT and the text added to
// the caller's string. One stripper object serves the whole table, so a row also depends on the
// row before it having left nothing behind. The second test looks at that directly: a fresh
// stripper gets a broken input, then a well-formed one. Failing rows list text too, because what
// was stripped before the error stays in the output.
struct StripCase {
    const char* what;
    std::u16string rtf;
    std::u16string text;
    HRESULT result;
};

const std::u16string kLetters29(29, u'a');
// Nineteen nines exceed the largest signed 64-bit integer, 9223372036854775807, which also has
// nineteen digits. The length is accepted while the value still tests the overflow.
const std::u16string kDigits19(19, u'9');

// Some rows are joined from the two strings above when the array is initialised, so those must
// stay defined before it. In the \bin3 row the units "a}b" are skipped as data, so the brace that
// closes the picture is the one after them.
const StripCase kCases[] = {
    {"paragraphs", u"{\\rtf1\\ansi Hello\\par World}", u"Hello\r\nWorld", S_OK},
    {"a font table is skipped", u"{\\rtf1{\\fonttbl{\\f0 Arial;}}Text}", u"Text", S_OK},
    {"every skipped destination", u"{\\rtf1{\\info{\\author A}}{\\header H}{\\*\\generator G;}{\\pict ab}x}", u"x",
     S_OK},
    {"hexadecimal escapes are bytes", u"{\\rtf1 caf\\'e9 \\'41\\'0a}", u"caf\u00e9 A\r\n", S_OK},
    {"an unknown destination after \\* is skipped", u"{\\rtf1{\\*\\nosuchword hidden}shown}", u"shown", S_OK},
    {"a known word after \\* is not", u"{\\rtf1{\\*\\par x}}", u"\r\nx", S_OK},
    {"escaped braces and backslash", u"{\\{\\}\\\\}", u"{}\\", S_OK},
    {"tab and quotation marks", u"{a\\tab b\\ldblquote c\\rdblquote}", u"a\tb\u201Cc\u201D", S_OK},
    {"line marks", u"{a\\line b}", u"a\r\nb", S_OK},
    {"a backslash before a line break is a paragraph", u"{a\\\nb\\\r\nc}", u"a\r\nb\r\nc", S_OK},
    {"line breaks in the source are not text", u"{a\r\nb\nc}", u"abc", S_OK},
    {"words outside the table give nothing", u"{\\rtf1\\fs24\\pard\\plain x}", u"x", S_OK},
    {"a blank delimiter is consumed, any other read again", u"{\\b x\\b;y\\b\\i z}", u"x;yz", S_OK},
    {"Unicode escapes are not decoded", u"{\\u8220?x}", u"?x", S_OK},
    {"a symbol outside ASCII names nothing", u"{a\\\u120Ab\\\u0A7Bc}", u"abc", S_OK},
    {"no braces at all", u"Hello\\par", u"Hello\r\n", S_OK},
    {"an empty document", u"", u"", S_OK},

    {"binary data is skipped with its picture", u"{\\pict\\bin3 a}b}c", u"c", S_OK},
    {"binary data outside a skipped group is text", u"{\\bin2 \\}x}", u"\\}x", S_OK},
    {"no binary data after \\bin0", u"{\\bin0\\par x}", u"\r\nx", S_OK},
    {"no binary data after a negative count", u"{\\bin-5\\par x}", u"\r\nx", S_OK},
    {"no binary data after \\bin alone", u"{\\bin\\par x}", u"\r\nx", S_OK},
    {"a huge count takes what is left", u"{\\pict\\bin" + kDigits19 + u" x}}}", u"", E_FAIL},
    {"a huge parameter elsewhere", u"{\\fs" + kDigits19 + u" x\\li-" + kDigits19 + u" y}", u"xy", S_OK},
    {"a zero parameter", u"{\\fs0 x}", u"x", S_OK},

    {"a close with no group", u"a}b", u"a", E_FAIL},
    {"a group left open", u"{a{b}", u"ab", E_FAIL},
    {"a bad hexadecimal digit", u"{a\\'zz}", u"a", E_FAIL},
    {"a backslash at the end", u"{a\\", u"a", E_FAIL},
    {"a minus sign at the end", u"{a\\fs-", u"a", E_FAIL},
    {"29 letters are a word", u"{\\" + kLetters29 + u" x}", u"x", S_OK},
    {"30 letters are too many", u"{\\" + kLetters29 + u"a x}", u"", E_FAIL},
    {"19 digits are a parameter", u"{\\fs" + kDigits19 + u" x}", u"x", S_OK},
    {"20 digits are too many", u"{\\fs" + kDigits19 + u"9 x}", u"", E_FAIL},
};

TEST(RTFStripper, StripsEachCaseOntoWhatTheOutputHeld)
{
    CRTFStripper stripper;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The string is not empty at the start, so a Strip that replaced the text instead of
        // appending would fail each row.
        std::u16string text = u"before:";
        EXPECT_EQ(stripper.Strip(c.rtf, text), c.result);
        EXPECT_EQ(text, u"before:" + c.text);
    }
}

// A document that stops inside a group, in a skipped destination, in binary data or in a hexadecimal
// escape leaves nothing of that to the next document.
TEST(RTFStripper, EachStripStartsFromTheInitialState)
{
    // With \bin20 only two units follow, so 18 are still owed when the input ends. If that count
    // survived, the next document would lose its first 18 units.
    const std::u16string unfinished[] = {u"{{{", u"{\\fonttbl x", u"{\\bin20 ab", u"{\\'4", u"{\\*", u"}"};
    for (const auto& first : unfinished) {
        SCOPED_TRACE(std::string(first.begin(), first.end()));
        CRTFStripper stripper;
        std::u16string text;
        stripper.Strip(first, text);
        text.clear();
        // S_OK also needs balanced groups: three groups left open by the first input would make
        // this one end in E_FAIL.
        EXPECT_EQ(stripper.Strip(u"{\\unknown plain \\'41}", text), S_OK);
        EXPECT_EQ(text, u"plain A");
    }
}

}  // namespace
