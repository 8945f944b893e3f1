// The HTML stripper, one table of input and text; the faults of earlier scanners are rows of it.

#include <gtest/gtest.h>

#include <string>

#include "Wordmill/textutil/HTMLStripper.h"

namespace {

// The expected text is exact, with the line ends the stripper adds itself: \r\n after text outside
// pre, while text cut off inside pre gets none.
struct StripCase {
    const char* what;
    std::u16string html;
    std::u16string text;
};

// Line feeds inside pre stay bare. A numeric reference takes digits as far as they go: in &#66C
// the number is 66, which gives B, and C is text. Text is decoded twice, so &amp;lt; first becomes
// &lt; and then a less-than sign. Skipped elements are matched by nesting: with nested objects the
// first end tag closes the inner one, so y still goes and only z is left. An end tag that matches
// nothing open is ignored, so it cannot end the skipping early.
const StripCase kCases[] = {
    {"an empty input", u"", u""},
    {"a line break", u"Hello<br>World", u"Hello\r\nWorld\r\n"},
    {"paragraphs leave one empty line", u"<p>A</p><p>B</p>", u"A\r\n\r\nB\r\n"},
    {"never two empty lines", u"a<br><br><br><br>b", u"a\r\n\r\nb\r\n"},
    {"no empty line at the start", u"<br><p><br>a", u"a\r\n"},
    {"cells become one blank", u"<tr><td>a</td><td>b</td></tr>", u"a b\r\n"},
    {"white space collapses and lines are trimmed", u"  a \t\r\n  b  c ", u"a\r\nb c\r\n"},
    {"unknown tags go", u"<span class=x>a</span><B>b</B>", u"ab\r\n"},
    {"upper-case tags", u"A<BR>B<P>C", u"A\r\nB\r\nC\r\n"},
    {"text before the body goes", u"<head>junk</head><BODY>text", u"text\r\n"},
    {"text after the body goes", u"text</body><p>after", u"text\r\n"},
    {"without a body the head stays", u"<title>T</title><p>x", u"T\r\nx\r\n"},

    {"preformatted text keeps its blanks", u"<pre>\n  x  y</pre>after", u"  x  y\r\nafter\r\n"},
    {"only the first line break after pre goes", u"<pre>\n\n a\nb</pre>", u"\n a\nb\r\n"},
    {"a text that ends inside pre", u"a<pre>b  c", u"a\r\nb  c"},

    {"script content goes", u"<script>var a = 1;</script>after", u"after\r\n"},
    {"script content is raw text", u"<script>if (a<b) x();</script>after", u"after\r\n"},
    {"a script holding tags", u"<script>document.write('<p>x</p>')</script>after", u"after\r\n"},
    {"style content is raw text", u"<style>p>a{color:red}</style>x", u"x\r\n"},
    {"an end tag in any case", u"<SCRIPT type=x>a</Script >b", u"b\r\n"},
    {"a longer name does not end a script", u"<script>a</scripts>b</script>c", u"c\r\n"},
    {"a self-closing script still skips", u"<script/>x</script>y", u"y\r\n"},
    {"an unterminated script swallows the rest", u"a<script>b", u"a\r\n"},
    {"nested objects", u"<object><object>x</object>y</object>z", u"z\r\n"},
    {"an end tag of nothing open", u"<object>a</b>b</object>c", u"c\r\n"},
    {"an end tag closes what opened after", u"<noscript><b><i>x</noscript>y", u"y\r\n"},
    {"br is not counted open", u"<object><br></object>after", u"after\r\n"},

    {"numeric references", u"&#65;&#x41;&#X41;&#0065;", u"AAAA\r\n"},
    {"zero and U+FFFF give nothing", u"a&#0;&#xFFFF;b", u"ab\r\n"},
    {"beyond the first plane: a surrogate pair", u"&#65536;&#x1F600;", u"\U00010000\U0001F600\r\n"},
    {"beyond Unicode gives nothing", u"a&#x110000;&#99999999999999999999;b", u"ab\r\n"},
    {"a numeric reference without a semicolon", u"&#65 &#66C", u"A BC\r\n"},
    {"no digits: no reference", u"&# &#; &#x; &#xg;", u"&# &#; &#x; &#xg;\r\n"},
    {"named references", u"&alpha;&Alpha;&thetasym;&apos;&euro;", u"\u03B1\u0391\u03D1'\u20AC\r\n"},
    {"names are case-sensitive", u"&AMP; &Amp;", u"&AMP; &Amp;\r\n"},
    {"an unknown name stays as text", u"&nosuch; &nosuch", u"&nosuch; &nosuch\r\n"},
    {"an ampersand alone stays with what follows", u"AT&T is & more", u"AT&T is & more\r\n"},
    {"a name without its semicolon keeps the blank", u"a &amp b", u"a & b\r\n"},
    {"a name longer than any entity", u"&thetasymx; &&&&", u"&thetasymx; &&&&\r\n"},
    {"text after a cut-off name", u"&copy, 2020 &amp<b>x", u"&copy, 2020 &ampx\r\n"},
    {"an escaped reference is decoded twice", u"&amp;lt; &amp;amp;", u"< &\r\n"},
    {"a non-breaking space collapses with blanks", u"a&nbsp; b", u"a b\r\n"},

    {"a comment holding >", u"a<!-- x > y -->b", u"ab\r\n"},
    {"an empty comment", u"a<!-->b", u"ab\r\n"},
    {"an unterminated comment swallows the rest", u"a<!-- b <p>c", u"a\r\n"},
    {"declarations and instructions go", u"<!DOCTYPE html><?xml version='1.0'?>x", u"x\r\n"},
    {"a quoted value may hold >", u"<a title='x>y' href=\"a>b\">t</a>", u"t\r\n"},
    {"an apostrophe in an unquoted value", u"<img alt=Don't src=x.png>text's end", u"text's end\r\n"},
    {"an unterminated value swallows the rest", u"a<p title='x>b", u"a\r\n"},
    {"a less-than sign that opens no tag is text", u"a < b c > d, 1<2, x<", u"a < b c > d, 1<2, x<\r\n"},
};

TEST(HTMLStripper, StripsEachCase)
{
    // One stripper runs all the rows, so a state left by a row such as the unterminated comment
    // would spoil the row after it.
    CHTMLStripper stripper;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand to show that Strip replaces the text rather than adding to it, for an
        // empty input too.
        std::u16string text = u"left from before";
        EXPECT_EQ(stripper.Strip(c.html, text), S_OK);
        EXPECT_EQ(text, c.text);
    }
}

// Nothing of a text that ends in the middle of something reaches the next one.
TEST(HTMLStripper, EachStripStartsAfresh)
{
    // These end with a preformatted block open, with a line break just seen, and with a paragraph
    // open.
    const std::u16string unfinished[] = {u"<pre>a", u"a<br>", u"<p>x"};
    for (const auto& first : unfinished) {
        SCOPED_TRACE(std::string(first.begin(), first.end()));
        CHTMLStripper stripper;
        std::u16string text;
        ASSERT_EQ(stripper.Strip(first, text), S_OK);
        // Leftovers would show: an open pre would keep both blanks, and text remembered from
        // before would turn the leading br into a line break. Only a fresh start gives b c.
        EXPECT_EQ(stripper.Strip(u"<br>b  c", text), S_OK);
        EXPECT_EQ(text, u"b c\r\n");
    }
}

// A stripper in one state serves any number of texts, and separate strippers do not share a state.
TEST(HTMLStripper, StrippersAreIndependent)
{
    // Both are alive at once, and the first is left inside pre before the second runs. If the open
    // block were shared, the second would keep its two blanks and lose the final \r\n.
    CHTMLStripper first;
    CHTMLStripper second;
    std::u16string a;
    std::u16string b;
    ASSERT_EQ(first.Strip(u"<pre>x", a), S_OK);
    ASSERT_EQ(second.Strip(u"y  z", b), S_OK);
    EXPECT_EQ(a, u"x");
    EXPECT_EQ(b, u"y z\r\n");
}

}  // namespace
