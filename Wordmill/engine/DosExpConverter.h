#pragma once
// DOS expressions into boolean expressions of quoted regular expressions.
//
// A DOS expression is a list of wildcard patterns in the manner of file masks: ";" between patterns
// of which any may match, "|" between groups, a section that must not match after the NOT keyword and
// a colon ("NOT:*.bak"), a section that must match as well after a colon ("*.txt:report*"), and
// references to list files. "\;" is a literal semicolon; quotes protect ";" and "|" and otherwise make
// word boundaries. The result joins the patterns with the language's AND, OR and NOT words and is
// compiled by a line-mode boolean engine with regular-expression terms.
//
// Threads: a converter serves one conversion on one thread.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct DOSExpOptions {
    // Anchor every pattern at both ends.
    bool anchorAlways = false;
    // Anchor the patterns that name an extension ("report*.doc").
    bool anchorDotted = false;
    // Backslashes are literal characters (they are removed otherwise).
    bool keepBackslashes = false;
};

class CDOSExpConverter final {
public:
    // Stands for "^" until a whole expression is converted, so that anchored extension patterns can
    // still be recognised and merged.
    static constexpr const WCHAR* kStartAnchorPlaceholder = u"{6A0041DE-7D5E-4FBB-86DA-B955F8B92FB6}";

    // Replaces the expression by its boolean form. A boundary: a failure is logged and returned, and
    // the expression is left as it was.
    HRESULT ConvertDOSExpression(CStringW& expression, const DOSExpOptions& options);
    // One "|" group; a boundary like ConvertDOSExpression.
    HRESULT ConvertDOSExpressionList(CStringW& group, const DOSExpOptions& options);
    // One pattern to one regular expression, still holding the placeholder where it is anchored.
    // Throws CCP_Exception for a pattern that is empty and not anchored.
    CStringW ConvertDOSPattern(const CStringW& pattern, const DOSExpOptions& options) const;
    // Closes "|" alternatives into one quoted term; false when there is nothing to add.
    bool FinishAlternatives(CStringW& alternatives) const;
    // Alternatives that are all anchored extension patterns become one: "\.(?:txt|doc)$".
    CStringW CollapseExtensions(const CStringW& alternatives) const;

private:
    // List files reached through list files; bounded by INTERNAL_IFC::kMaxFileListDepth.
    int listDepth_ = 0;
};
