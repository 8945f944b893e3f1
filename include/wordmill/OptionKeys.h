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

}  // namespace OPTIONS
