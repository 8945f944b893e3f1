#pragma once
// The engine kinds and flags that WORDMILL::CreateExpressionEngine and WORDMILL::CreatePatternMatcher
// take, and the expression types by which the file list manager writes list files.

#include "platform/WinTypes.h"

namespace EngineKind {
inline constexpr int Boolean = 0;  // plain terms; wildcards and file-name wildcards by flag
inline constexpr int PlainText = 1;
inline constexpr int Regex = 2;
inline constexpr int None = 3;  // no engine is made
inline constexpr int DosExpression = 4;
inline constexpr int FileHash = 5;
inline constexpr int BooleanRegex = 6;
inline constexpr int BooleanWholeWord = 7;
inline constexpr int Reserved = 8;  // no engine kind; refused
inline constexpr int MultiLineRegex = 9;
inline constexpr int BooleanLike = 10;
inline constexpr int BooleanIndexWildcard = 11;  // always decides over the whole file
// Not an engine kind: a list written with "; " between its items (the file list manager only).
inline constexpr int SemicolonList = 12;
}  // namespace EngineKind

namespace EngineFlag {
// Boolean kinds 0, 6, 7 and 10: decide across the lines of one file.
inline constexpr ULONG FileMode = 0x1;
// Kind 0: terms are basic wildcards.
inline constexpr ULONG Wildcard = 0x4;
// Kinds 2 and 9: POSIX extended syntax instead of Perl syntax.
inline constexpr ULONG PosixSyntax = 0x8;
// Kind 4: anchor every pattern at both ends.
inline constexpr ULONG DosAnchorAlways = 0x20;
// Kind 2: the regular expression runs over a window of lines (kind 9 always sets it).
inline constexpr ULONG RegexMultiLine = 0x80;
// Kind 0: terms are file-name wildcards; the engine is then line-mode whatever FileMode says.
inline constexpr ULONG FileNameWildcard = 0x100;
// Kind 4: do not anchor patterns that name an extension.
inline constexpr ULONG DosNoDottedAnchor = 0x200;
// Kind 4: backslashes are literal characters of the patterns.
inline constexpr ULONG DosKeepBackslashes = 0x10000;
}  // namespace EngineFlag
