// Stripper figures: the time per character of the HTML and RTF strippers at 1 Mi and 16 Mi characters,
// for ordinary documents and for inputs made to defeat a scanner. A ratio near 1 means the time grows
// with the length alone.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Wordmill/textutil/HTMLStripper.h"
#include "Wordmill/textutil/RTFStripper.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSmall = size_t{1} << 20;
constexpr size_t kLarge = size_t{16} << 20;
constexpr int kRounds = 3;  // the best of these counts
constexpr double kNanosecondsPerSecond = 1e9;

// An input of about the length given: a head, a body repeated, a tail.
struct Shape {
    const char* what;
    std::u16string head;
    std::u16string body;
    std::u16string tail;
};

// The length is an upper limit once head, body and tail fit into it, and the result falls short of
// it by less than one body. The body must not be empty, or the loop would not end.
std::u16string Build(const Shape& shape, size_t length)
{
    std::u16string text = shape.head;
    while (text.size() + shape.body.size() + shape.tail.size() <= length)
        text += shape.body;
    return text + shape.tail;
}

// For an input that nests: the body repeated, then the tail repeated as often.
std::u16string BuildNested(const Shape& shape, size_t length)
{
    // The head is not counted. For "{a" and "}" at 1048576 characters this gives 349525 groups,
    // each inside the one before.
    const size_t count = length / (shape.body.size() + shape.tail.size());
    std::u16string text = shape.head;
    for (size_t i = 0; i < count; ++i)
        text += shape.body;
    for (size_t i = 0; i < count; ++i)
        text += shape.tail;
    return text;
}

double NanosecondsPerCharacter(INTERNAL_IFC::ITextStripper& stripper, const std::u16string& input)
{
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A new string each round, so every round pays for growing the output; it is freed only
        // after the time has been taken.
        std::u16string output;
        const auto start = Clock::now();
        // The result is not looked at, because some shapes are malformed on purpose and only the
        // time matters.
        stripper.Strip(input, output);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    // Divides by the real size, as the builders do not hit the requested length exactly.
    return best * kNanosecondsPerSecond / static_cast<double>(input.size());
}

void Report(INTERNAL_IFC::ITextStripper& stripper, const Shape& shape, bool nested)
{
    const auto build = nested ? BuildNested : Build;
    const std::u16string small = build(shape, kSmall);
    const std::u16string large = build(shape, kLarge);
    const double smallTime = NanosecondsPerCharacter(stripper, small);
    const double largeTime = NanosecondsPerCharacter(stripper, large);
    // The large input is 16 times the small one, so a scan of quadratic cost would show a ratio
    // near 16 here.
    std::printf("  %-46s %8.2f ns %8.2f ns %7.2f\n", shape.what, smallTime, largeTime, largeTime / smallTime);
}

// Where head and tail hold an opening and its end, the repeated body lies within one construct:
// the numeric reference, for example, is a single one with about a million digits in the small
// input.
const Shape kHtml[] = {
    {"ordinary page", u"<html><head><title>T</title></head><body>\n",
     u"<p class=\"x\">Some <b>bold</b> text &amp; more&nbsp;words, caf&eacute; &#8364;.</p>\n"
     u"<div><a href='x.html'>a link</a></div><!-- note -->\n<table><tr><td>a</td><td>b</td></tr></table>\n",
     u"</body></html>"},
    {"bare ampersands", u"", u"&&&&&&&&&&&&&&&x", u""},
    {"unknown names without a semicolon", u"", u"&nosuchname ", u""},
    {"one numeric reference of all digits", u"&#", u"9999999999", u";"},
    {"escaped references for the second pass", u"", u"&amp;amp;", u""},
    {"near misses of a script's end tag", u"<script>", u"</scrip</SCRIPTx", u"</script>"},
    {"near misses of a comment's end", u"<!--", u"-- - ->", u"-->"},
    {"unmatched end tags in an object", u"<object><a><a><a><a>", u"</b>", u"</object>"},
    {"one tag of all attributes", u"<p", u" a='x>y' b=\"z\" c=d's", u">"},
    {"one tag name of all letters", u"<", u"abcdefghij", u">"},
    {"white space runs", u"x", u"    \t\t  \r\n  ", u"y"},
    {"body tags that discard", u"", u"text<body>", u""},
};

const Shape kHtmlNested[] = {
    {"objects nested deep", u"<object>", u"<object>", u"</object>"},
};

// The words of 29 letters and the parameters of 19 digits sit exactly at the stripper's limits;
// one more would end the scan at once and leave nothing to measure. In the last shape the count
// exceeds the input, so the closing brace is taken as data and Strip fails, but only after reading
// everything.
const Shape kRtf[] = {
    {"ordinary document", u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\n",
     u"\\pard\\plain\\fs24 Some text, caf\\'e9 {\\b bold} and {\\i italic}\\tab x\\par\n", u"}"},
    {"hexadecimal escapes", u"{", u"\\'41\\'e9", u"}"},
    {"unknown words of 29 letters", u"{", u"\\abcdefghijklmnopqrstuvwxyzabc ", u"}"},
    {"parameters of 19 digits", u"{", u"\\fs9999999999999999999 \\li-9999999999999999999 ", u"}"},
    {"skipped unknown destinations", u"{", u"{\\*\\nosuchword x}", u"}"},
    {"binary data that runs to the end", u"{\\pict\\bin2147483647 ", u"\\{}\\par", u"}"},
};

// Makes the stack of saved states as deep as the number of groups, so its growth is part of the
// time.
const Shape kRtfNested[] = {
    {"groups nested deep", u"", u"{a", u"}"},
};

}  // namespace

int main()
{
    std::printf("time per character at 1 Mi and 16 Mi characters, best of %d, and their ratio\n", kRounds);
    // One stripper serves all the shapes, so each run also shows that a call does not depend on
    // the one before.
    CHTMLStripper html;
    std::printf("HTML\n");
    for (const Shape& shape : kHtml)
        Report(html, shape, false);
    for (const Shape& shape : kHtmlNested)
        Report(html, shape, true);
    CRTFStripper rtf;
    std::printf("RTF\n");
    for (const Shape& shape : kRtf)
        Report(rtf, shape, false);
    for (const Shape& shape : kRtfNested)
        Report(rtf, shape, true);
    return 0;
}
