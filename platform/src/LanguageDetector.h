#pragma once
// The statistical language detector, in a module beside the platform layer (LayerModules.h): only a
// process that detects languages loads it.

namespace PLATFORM {

inline constexpr char kLanguageDetectorModule[] = "libwmlang.so";
inline constexpr char kLanguageDetectorEntry[] = "WmDetectLanguages";
// The detector ranks at most this many languages.
inline constexpr int kDetectorRanks = 3;

}  // namespace PLATFORM

// The module's entry: the codes of the languages that the detector finds in the UTF-8 text, best
// first, into codes (kDetectorRanks of them); returns how many it wrote. The codes are the module's
// own strings and live as long as it.
extern "C" __attribute__((visibility("default"))) int WmDetectLanguages(const char* utf8, int length,
                                                                        const char** codes);
