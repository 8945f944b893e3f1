#pragma once
// The HTML stripper: a small scanner over HTML text, not a parser. It builds no tree and takes any
// input. Tags go (block tags become line breaks, the end of a table cell a blank), the contents of
// scripts, styles, embedded objects and noscript blocks go, character references are decoded, white
// space collapses to one blank, lines are trimmed, and runs of empty lines shrink to one.
//
// Every step moves forward through the input or looks a bounded way ahead, so a text of any shape is
// stripped in time linear in its length.

#include <string>
#include <string_view>

#include "wordmill/TextStripper.h"

// The stripped text as it grows: the line being gathered and the finished lines, each with CR LF.
// The text never begins with an empty line and never holds two in a row. In preformatted mode
// characters go to the finished text unchanged, line breaks included.
class CHTMLTextBuilder final {
public:
    void AddChar(WCHAR ch);
    void AddString(std::u16string_view text);
    // Trims the gathered line and finishes it: a non-empty line with CR LF, an empty one as one empty
    // line unless the text is empty or already ends with one.
    void FlushLine();
    // With a result, finishes a gathered line and moves the text into *result. In every case the text
    // and the line are emptied; the preformatted mode stays.
    void Finish(std::u16string* result);

    bool HasLine() const { return !line_.empty(); }
    // The next empty line counts as the first in a row.
    void ForgetEmptyLine() { lastLineEmpty_ = false; }
    bool IsPreformatted() const { return preformatted_; }
    void SetPreformatted(bool preformatted) { preformatted_ = preformatted; }

private:
    std::u16string text_;
    std::u16string line_;
    bool lastLineEmpty_ = false;
    bool preformatted_ = false;
};

class CHTMLStripper final : public INTERNAL_IFC::ITextStripper {
public:
    CHTMLStripper();

    // Replaces output by the text of the HTML input and returns S_OK; an exception (memory) is logged
    // and its HRESULT returned, output untouched.
    HRESULT Strip(const std::u16string& input, std::u16string& output) override;

private:
    // The tag, entity and skipped-element tables, built once for the process and never changed.
    struct Tables;
    static const Tables& SharedTables();

    void Run();
    void Seek(size_t position);
    void Advance();
    // Whether the "<" at the position opens markup: it is followed by a letter, "/", "!" or "?".
    bool OpensTag(size_t position) const;

    void TagStep();
    void ReferenceStep();
    bool DecodeNumericReference();
    bool DecodeNamedReference();
    void AddCodePoint(char32_t value);

    // Reads the tag at the current "<" and moves past its ">": the name in lower case (empty for a
    // comment), and whether a "/" stands in the tag.
    void ParseTag(bool* selfClosing, std::u16string* name);
    // Skips the content of an element that may hold markup, up to the end tag that closes it.
    void SkipElement(const std::u16string& name);
    // Skips the content of a script or style element, which holds no markup, up to its end tag.
    void SkipRawText(std::u16string_view name);
    bool ClosesRawText(size_t position, std::u16string_view name) const;
    void SkipWhitespace();
    void SkipQuoted();

    const Tables& tables_;
    std::u16string_view input_;
    size_t position_ = 0;
    WCHAR current_ = 0;
    bool atEnd_ = true;
    CHTMLTextBuilder builder_;
    std::u16string tagName_;
};
