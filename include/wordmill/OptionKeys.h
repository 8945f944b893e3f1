#pragma once
// Names of the host's settings that the library reads, for the hosts that write them and for the
// library itself. Each name is written here once.

namespace OPTIONS {

// The section of the matching options.
inline constexpr char16_t kSection[] = u"Options";
// Boolean: regular expressions compare characters by collation.
inline constexpr char16_t kUseCharacterCollation[] = u"UseCharacterCollation";

}  // namespace OPTIONS
