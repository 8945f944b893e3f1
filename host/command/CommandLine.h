#pragma once
// The command line of the wordmill command: what the user asked for, read and checked before any file
// is touched. Each option is a setting of the library; the command adds no search logic of its own.

#include <optional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

enum class ColorWhen { Auto, Always, Never };

struct SortChoice {
    int column;  // a COLUMN::ColumnType
    bool ascending;
};

// One --set SECTION/KEY=VALUE.
struct Setting {
    std::u16string section;
    std::u16string key;
    std::u16string value;
};

// The most lines before or after a found line, and the most threads, that a user may ask for.
inline constexpr int kMaxContextLines = 10000;
inline constexpr int kMaxThreads = 256;

struct CommandLine {
    std::u16string expression;
    std::vector<std::string> paths;  // as typed; "." when none were given
    int kind = 0;                    // an EngineKind
    ULONG flags = 0;                 // EngineFlag bits
    int hashKinds = 0;               // FILEHASH bits; not 0: the hash lines of files are searched
    bool caseSensitive = false;
    bool filesWithMatches = false;
    int linesBefore = 0;
    int linesAfter = 0;
    bool binary = false;
    std::optional<std::u16string> nameFilter;
    std::optional<SortChoice> sort;
    std::vector<std::string> configFiles;
    std::vector<Setting> settings;
    int threads = 0;  // 0: one per core
    ColorWhen color = ColorWhen::Auto;
    bool help = false;
    bool version = false;
};

// False, with a one-line reason in *error, when the arguments cannot be used.
bool ParseCommandLine(int argc, char** argv, CommandLine* out, std::string* error);

// The text of --help.
const char* UsageText();
