#pragma once
// Turns the text that a document filter hands out in chunks into numbered lines. Only CR ends a line;
// LF and every other character stay in the line. A CR that follows the end of a line is an empty
// line: it is counted but not delivered.
//
// A line that grows past kMaxLinePiece characters without a CR is handed out in pieces of that
// length, all with the number of the line, so that a filter that never breaks its text cannot make
// the buffer grow without bound.

#include <cstddef>
#include <string>
#include <string_view>

class CStringX;

class CFilterLineBuilder final {
public:
    static constexpr size_t kMaxLinePiece = 0x40000;

    CFilterLineBuilder();

    // Forgets all text and starts counting lines from 0.
    void Reset();
    // Text received from the filter.
    void Append(std::u16string_view text) { pending_.append(text); }
    // Moves the received text into the lines and passes over empty lines at the read position.
    void SkipBreaks();
    // A word ends: a blank when the current line has text.
    void EndWord();
    // The current line ends, unless nothing at all has been read yet.
    void EndLine();
    bool HasLine();
    // Only when HasLine: writes the next line (or piece) into the record as wide text and returns its
    // number.
    int TakeLine(CStringX* record);

private:
    static constexpr size_t kReservedUnits = 0x80000;
    static constexpr size_t kCompactAfter = 0x40000;

    void Flush();

    std::u16string text_;
    std::u16string pending_;
    int lineCount_ = 0;
    size_t readPosition_ = 0;
};
