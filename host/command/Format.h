#pragma once
// How the command shows what it found, in UTF-8: "path:line:text" for a found line, "path-line-text"
// for a line around one, "--" between groups of lines that do not touch, and the path alone for
// --files-with-matches. A line appears once, however many found lines it is near; the pieces of a
// line that the library delivered cut are joined again. With colour, each term has its own.

#include <string>

#include "wordmill/LineList.h"

class CFormat final {
public:
    // Groups are separated only when lines around found lines are shown.
    CFormat(bool color, int linesBefore, int linesAfter);

    // The path on a line of its own.
    std::string Path(const std::string& display) const;
    // The lines of one file; empty when the list holds none.
    std::string Lines(const std::string& display, INTERNAL_IFC::ILineList& lines) const;
    // Written between two files' lines; empty when groups are not separated.
    std::string GroupSeparator() const;

private:
    bool color_;
    int linesBefore_;
    int linesAfter_;
};
