#pragma once
// Names of the host's settings that the library reads, for the hosts that write them and for the
// library itself. Each name is written here once.

namespace OPTIONS {

// The section of the matching options.
inline constexpr char16_t kSection[] = u"Options";
// Boolean: regular expressions compare characters by collation.
inline constexpr char16_t kUseCharacterCollation[] = u"UseCharacterCollation";
// Integers: how many lines and kilobytes one multi-line regular-expression window may span (0 keeps
// the engine's own limits).
inline constexpr char16_t kRegExMaxLines[] = u"RegExMaxLines";
inline constexpr char16_t kRegExMaxKb[] = u"RegExMaxKb";
// Integer: the distance of a NEAR written without one.
inline constexpr char16_t kMaxNearDistance[] = u"MaxNearDistance";
// Booleans: quotes are folded to their plain forms; file names must match a file-name term whole.
inline constexpr char16_t kNormalizeQuotes[] = u"NormalizeQuotes";
inline constexpr char16_t kStrictMatchFilename[] = u"StrictMatchFilename";
// String: the quote characters that folding turns into plain quotes.
inline constexpr char16_t kNormalizeQuotesList[] = u"NormalizeQuotesList";
// Integer 0 to 3: how loosely LIKE terms match, 0 the strictest.
inline constexpr char16_t kLikeSimilarity[] = u"LikeSimilarity";

}  // namespace OPTIONS
