#pragma once
// CTextFileBuilder joins the lines of one file into one text with a line break between lines and one
// more for every line number skipped, so that the text keeps the file's shape and a position in it
// maps back to a line. CTextFileBuilder<char> holds 8-bit text in the ANSI code page,
// CTextFileBuilder<WCHAR> UTF-16 text.
//
// The builder owns its text; its user owns the builder. One thread at a time.

#include <string_view>

#include "platform/CString.h"
#include "platform/WinTypes.h"

template <typename Char>
class CTextFileBuilder final {
public:
    using String = CStringT<Char>;
    using View = std::basic_string_view<Char>;
    // Room reserved at once: most files fit without growing.
    static constexpr int kInitialReserve = 102400;
    static constexpr int kFirstLineNumber = 1;

    explicit CTextFileBuilder(int maxLength);
    virtual ~CTextFileBuilder() = default;

    // False, adding nothing, when the text is already longer than the maximum length (so the text may
    // end longer than the maximum by the last line added). Otherwise pads to the line number
    // (PadToLine), stores the line's start in *startOffset when given, appends the line and is true.
    bool AddLine(View line, int lineNumber, int* startOffset);
    bool AddLine(const String& line, int lineNumber, int* startOffset)
    {
        return AddLine(line.view(), lineNumber, startOffset);
    }
    // A line number above 0 and above the current one: one separator per step, but none once the text
    // has reached the maximum length; the number becomes the current one. Other numbers add nothing.
    void PadToLine(int lineNumber);
    // Removes up to count characters from the front; returns how many were removed.
    int RemoveFront(int count);

    String GetText() const { return text_; }
    const String& Text() const { return text_; }
    // Empties the text; the current line number stays.
    void ClearText() { text_.Empty(); }
    int GetLineNumber() const { return lineNumber_; }

private:
    int maxLength_;
    int lineNumber_ = kFirstLineNumber;
    String text_;
    View separator_;
};

extern template class CTextFileBuilder<char>;
extern template class CTextFileBuilder<WCHAR>;
