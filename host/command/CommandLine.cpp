/*
 * Turns the arguments into a filled CommandLine, or into one line that says why they cannot be
 * used. Parse goes through them once, left to right: each option is looked up in kOptions and
 * applied at once, and what is no option is kept as the expression and the paths. The kind and the
 * whole-file mode are only noted on the way, because the engine depends on both and on the hash;
 * CheckTogether settles it at the end, so their order does not matter. The first error ends the
 * parse and leaves the settings made before it in place.
 */
#include "CommandLine.h"

#include <charconv>
#include <string_view>

#include "Text.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/FileHash.h"
#include "wordmill/SortOrder.h"

namespace {

constexpr char kUsage[] =
    "usage: wordmill [OPTIONS] [--] EXPRESSION [PATH...]      folders are walked; the default is \".\"\n"
    "  -k, --kind KIND      boolean (default), word, wildcard, like, boolean-regex, index, plain, regex,\n"
    "                       multiline, dos\n"
    "      --hash LIST      search hash lines: sha1,sha256,sha512,md5; an empty expression lists them\n"
    "      --whole-file     decide over the whole file, not line by line\n"
    "  -s, --case-sensitive (the default ignores case)\n"
    "  -l, --files-with-matches\n"
    "  -A N, -B N, -C N     lines after, before, around\n"
    "  -a, --binary         do not skip binary files\n"
    "      --name DOS-EXPR  only files whose name matches\n"
    "      --sort COLUMN    name, path, size, hits, type, modified, created, accessed, depth; \":desc\" reverses\n"
    "      --config FILE    settings and plug-in records;  --set SECTION/KEY=VALUE  one setting\n"
    "                       a record: [PluginN] Type=textconverter|textinterpreter|defaultinterpreter|ifilter\n"
    "                       ProgID=CLASS Library=NAME.dll (NAME.so beside wordmill) Extensions=html,rtf\n"
    "  -j N                 threads (default: all cores)\n"
    "      --color WHEN     auto, always, never; each term in its own colour; honours NO_COLOR\n"
    "  -h, --help   --version\n"
    "Exit status: 0 when something matched, 1 when nothing did, 2 on any error.\n";

enum class Opt {
    Kind,
    Hash,
    WholeFile,
    CaseSensitive,
    FilesWithMatches,
    After,
    Before,
    Context,
    Binary,
    Name,
    Sort,
    Config,
    Set,
    Threads,
    Color,
    Help,
    Version,
};

struct OptionInfo {
    Opt id;
    char letter;       // 0: no short form
    const char* name;  // null: no long form
    bool takesValue;
};

// FindLong and FindShort return the first row that fits, so a letter or a long name must not
// appear twice. A new row also needs a case in Apply and a line in kUsage.
constexpr OptionInfo kOptions[] = {
    {Opt::Kind, 'k', "kind", true},
    {Opt::Hash, 0, "hash", true},
    {Opt::WholeFile, 0, "whole-file", false},
    {Opt::CaseSensitive, 's', "case-sensitive", false},
    {Opt::FilesWithMatches, 'l', "files-with-matches", false},
    {Opt::After, 'A', nullptr, true},
    {Opt::Before, 'B', nullptr, true},
    {Opt::Context, 'C', nullptr, true},
    {Opt::Binary, 'a', "binary", false},
    {Opt::Name, 0, "name", true},
    {Opt::Sort, 0, "sort", true},
    {Opt::Config, 0, "config", true},
    {Opt::Set, 0, "set", true},
    {Opt::Threads, 'j', nullptr, true},
    {Opt::Color, 0, "color", true},
    {Opt::Help, 'h', "help", false},
    {Opt::Version, 0, "version", false},
};

struct KindName {
    const char* name;
    int kind;
    ULONG flags;
    bool hasFileMode;  // --whole-file applies
};

// The first row is the default when no --kind is given, so it must stay first. Wildcard uses the
// same engine as boolean and differs by its flag alone.
constexpr KindName kKinds[] = {
    {"boolean", EngineKind::Boolean, 0, true},
    {"word", EngineKind::BooleanWholeWord, 0, true},
    {"wildcard", EngineKind::Boolean, EngineFlag::Wildcard, true},
    {"like", EngineKind::BooleanLike, 0, true},
    {"boolean-regex", EngineKind::BooleanRegex, 0, true},
    {"index", EngineKind::BooleanIndexWildcard, 0, true},
    {"plain", EngineKind::PlainText, 0, false},
    {"regex", EngineKind::Regex, 0, false},
    {"multiline", EngineKind::MultiLineRegex, 0, false},
    {"dos", EngineKind::DosExpression, 0, false},
};

struct HashName {
    std::string_view name;
    int bit;
};

constexpr HashName kHashes[] = {
    {"sha1", FILEHASH::kSha1},
    {"sha256", FILEHASH::kSha256},
    {"sha512", FILEHASH::kSha512},
    {"md5", FILEHASH::kMd5},
};

struct ColumnName {
    std::string_view name;
    int column;
};

constexpr ColumnName kColumns[] = {
    {"name", COLUMN::Name},         {"path", COLUMN::Path},
    {"size", COLUMN::Size},         {"hits", COLUMN::Hits},
    {"type", COLUMN::Type},         {"modified", COLUMN::Modified},
    {"created", COLUMN::Created},   {"accessed", COLUMN::LastAccessed},
    {"depth", COLUMN::FolderDepth},
};

constexpr std::string_view kDescending = ":desc";
constexpr char kSectionKeySeparator = '/';
constexpr char kKeyValueSeparator = '=';
constexpr char kListSeparator = ',';

// Takes whole names only: "col" does not find "color". A null name is tested first because it
// cannot be compared as text.
const OptionInfo* FindLong(std::string_view name)
{
    for (const OptionInfo& option : kOptions)
        if (option.name && name == option.name)
            return &option;
    return nullptr;
}

// Rows without a short form hold 0, which no letter of an argument can equal, since argv strings
// end at their first zero byte.
const OptionInfo* FindShort(char letter)
{
    for (const OptionInfo& option : kOptions)
        if (option.letter == letter)
            return &option;
    return nullptr;
}

// How the option is written, for messages.
std::string Written(const OptionInfo& option)
{
    return option.name ? std::string("--") + option.name : std::string("-") + option.letter;
}

// Reads a whole decimal number from 0 to most and leaves *out alone when it fails. Empty text
// fails, and so does a number too large for an int.
bool ParseCount(std::string_view text, int most, int* out)
{
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, or "3x" would pass as 3; "-1" does parse and is turned away by its
    // sign. With most at 10000, "10000" passes and "10001" does not.
    if (failure != std::errc() || end != text.data() + text.size() || value < 0 || value > most)
        return false;
    *out = value;
    return true;
}

class CParser final {
public:
    CParser(CommandLine* out, std::string* error) : out_(*out), error_(*error) {}

    bool Parse(int argc, char** argv)
    {
        std::vector<std::string_view> positional;
        bool optionsEnded = false;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            // A lone "-" and an empty argument are positional, being shorter than two characters.
            // Options may also follow the expression, as in "foo -l src"; after "--" even "-l" is
            // an expression or a path.
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                positional.push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg[1] == '-') {
                if (!ParseLong(arg.substr(2), argc, argv, &i))
                    return false;
            } else if (!ParseShorts(arg.substr(1), argc, argv, &i)) {
                return false;
            }
        }
        // Help and version need no expression and skip the joint checks, but only after the whole
        // loop, so a bad option elsewhere still fails.
        if (out_.help || out_.version)
            return true;
        if (positional.empty())
            return Fail("no expression given (try --help)");
        out_.expression = Widen(positional.front());
        for (size_t i = 1; i < positional.size(); ++i)
            out_.paths.emplace_back(positional[i]);
        if (out_.paths.empty())
            out_.paths.emplace_back(".");
        return CheckTogether();
    }

private:
    bool Fail(std::string message)
    {
        error_ = std::move(message);
        return false;
    }

    // Takes the value from after the equals sign or, without one, from the next argument; it then
    // moves *index on, so that Parse does not read that argument again.
    bool ParseLong(std::string_view body, int argc, char** argv, int* index)
    {
        // The first equals sign splits, so "set=a/b=c" gives the name "set" and the value "a/b=c".
        // Without one, equals is npos and substr takes the whole body as the name.
        const size_t equals = body.find(kKeyValueSeparator);
        const OptionInfo* option = FindLong(body.substr(0, equals));
        if (!option)
            return Fail("unknown option '--" + std::string(body.substr(0, equals)) + "'");
        if (equals != std::string_view::npos) {
            if (!option->takesValue)
                return Fail(Written(*option) + " takes no value");
            return Apply(*option, body.substr(equals + 1));
        }
        if (!option->takesValue)
            return Apply(*option, {});
        if (*index + 1 >= argc)
            return Fail(Written(*option) + " needs a value");
        // The next argument is taken whatever it looks like: "--name --sort" filters by the name
        // "--sort".
        return Apply(*option, argv[++*index]);
    }

    // A cluster of letters ("-ls"); a letter that takes a value takes the rest of the cluster or the
    // next argument ("-A3", "-A 3").
    bool ParseShorts(std::string_view letters, int argc, char** argv, int* index)
    {
        // "-lA3" applies l first, then hands "3" to A and returns, as nothing is left of the
        // cluster.
        for (size_t at = 0; at < letters.size(); ++at) {
            const OptionInfo* option = FindShort(letters[at]);
            if (!option)
                return Fail(std::string("unknown option '-") + letters[at] + "'");
            if (!option->takesValue) {
                if (!Apply(*option, {}))
                    return false;
                continue;
            }
            if (at + 1 < letters.size())
                return Apply(*option, letters.substr(at + 1));
            if (*index + 1 >= argc)
                return Fail(Written(*option) + " needs a value");
            return Apply(*option, argv[++*index]);
        }
        return true;
    }

    // A value given again replaces the earlier one, except for --config and --set, which add up in
    // the order given.
    bool Apply(const OptionInfo& option, std::string_view value)
    {
        switch (option.id) {
            case Opt::Kind:
                return ApplyKind(value);
            case Opt::Hash:
                return ApplyHash(value);
            case Opt::WholeFile:
                wholeFile_ = true;
                return true;
            case Opt::CaseSensitive:
                out_.caseSensitive = true;
                return true;
            case Opt::FilesWithMatches:
                out_.filesWithMatches = true;
                return true;
            case Opt::After:
                return Count(option, value, kMaxContextLines, &out_.linesAfter);
            case Opt::Before:
                return Count(option, value, kMaxContextLines, &out_.linesBefore);
            case Opt::Context:
                // Order counts between -C and the single sides: "-C 5 -A 1" gives 5 before and 1
                // after, while "-A 1 -C 5" gives 5 and 5.
                return Count(option, value, kMaxContextLines, &out_.linesBefore) &&
                       Count(option, value, kMaxContextLines, &out_.linesAfter);
            case Opt::Binary:
                out_.binary = true;
                return true;
            case Opt::Name:
                // An empty value still sets the filter, which is not the same as no --name at all.
                out_.nameFilter = Widen(value);
                return true;
            case Opt::Sort:
                return ApplySort(value);
            case Opt::Config:
                out_.configFiles.emplace_back(value);
                return true;
            case Opt::Set:
                return ApplySet(value);
            case Opt::Threads:
                // Zero is refused although ParseCount accepts it, because threads == 0 already
                // means one per core.
                if (!ParseCount(value, kMaxThreads, &out_.threads) || out_.threads == 0)
                    return Fail("-j takes a number of threads from 1 to " + std::to_string(kMaxThreads));
                return true;
            case Opt::Color:
                return ApplyColor(value);
            case Opt::Help:
                out_.help = true;
                return true;
            case Opt::Version:
                out_.version = true;
                return true;
        }
        return Fail("unknown option");
    }

    bool Count(const OptionInfo& option, std::string_view value, int most, int* out)
    {
        if (!ParseCount(value, most, out))
            return Fail(Written(option) + " takes a number of lines from 0 to " + std::to_string(most));
        return true;
    }

    bool ApplyKind(std::string_view value)
    {
        for (const KindName& kind : kKinds) {
            if (value == kind.name) {
                kind_ = &kind;
                return true;
            }
        }
        return Fail("unknown kind '" + std::string(value) + "' (try --help)");
    }

    // Collects the bits of a comma list and stores them only when all names are known; a repeated
    // name changes nothing. "sha1,md5" is cut at 4, then "md5" remains and, having no comma, ends
    // the loop. "sha1," fails, because an empty name is left.
    bool ApplyHash(std::string_view value)
    {
        int kinds = 0;
        while (true) {
            const size_t comma = value.find(kListSeparator);
            const std::string_view name = value.substr(0, comma);
            const HashName* found = nullptr;
            for (const HashName& hash : kHashes)
                if (name == hash.name)
                    found = &hash;
            if (!found)
                return Fail("unknown hash '" + std::string(name) + "': sha1, sha256, sha512 or md5");
            kinds |= found->bit;
            if (comma == std::string_view::npos)
                break;
            value.remove_prefix(comma + 1);
        }
        out_.hashKinds = kinds;
        return true;
    }

    bool ApplySort(std::string_view value)
    {
        SortChoice choice{COLUMN::Name, true};
        // The value must be longer than the suffix: ":desc" alone is left whole and fails as a
        // column name. "size:desc" loses its last five characters and matches "size".
        if (value.size() > kDescending.size() && value.substr(value.size() - kDescending.size()) == kDescending) {
            choice.ascending = false;
            value.remove_suffix(kDescending.size());
        }
        for (const ColumnName& column : kColumns) {
            if (value == column.name) {
                choice.column = column.column;
                out_.sort = choice;
                return true;
            }
        }
        return Fail("unknown sort column '" + std::string(value) + "' (try --help)");
    }

    // Cuts at the first slash and at the first equals sign after it, so a section may hold "=" and
    // a value may hold both. "Main/Dir=a/b=c" has its slash at 4 and its equals sign at 8: the
    // section is "Main", the key has 8 - 4 - 1 = 3 characters, "Dir", and the value is "a/b=c".
    bool ApplySet(std::string_view value)
    {
        const size_t slash = value.find(kSectionKeySeparator);
        const size_t equals = value.find(kKeyValueSeparator, slash == std::string_view::npos ? 0 : slash);
        // Section and key must not be empty; the value may be.
        if (slash == std::string_view::npos || equals == std::string_view::npos || slash == 0 || equals == slash + 1)
            return Fail("--set takes SECTION/KEY=VALUE");
        out_.settings.push_back({Widen(value.substr(0, slash)), Widen(value.substr(slash + 1, equals - slash - 1)),
                                 Widen(value.substr(equals + 1))});
        return true;
    }

    bool ApplyColor(std::string_view value)
    {
        if (value == "auto")
            out_.color = ColorWhen::Auto;
        else if (value == "always")
            out_.color = ColorWhen::Always;
        else if (value == "never")
            out_.color = ColorWhen::Never;
        else
            return Fail("--color takes auto, always or never");
        return true;
    }

    // The kind, the hash and the whole-file mode decide the engine together.
    bool CheckTogether()
    {
        // Each accepted --kind sets kind_, so even "--kind boolean" clashes with --hash.
        if (out_.hashKinds != 0) {
            if (kind_)
                return Fail("--hash and --kind cannot be used together");
            out_.kind = EngineKind::FileHash;
            if (wholeFile_)
                return Fail("--whole-file does not apply to --hash");
            return true;
        }
        const KindName& kind = kind_ ? *kind_ : kKinds[0];
        out_.kind = kind.kind;
        out_.flags = kind.flags;
        if (wholeFile_) {
            if (!kind.hasFileMode)
                return Fail(std::string("--whole-file does not apply to kind ") + kind.name);
            // Must come after the row's flags are assigned, which would overwrite it; wildcard
            // with --whole-file ends up with both flags.
            out_.flags |= EngineFlag::FileMode;
        }
        return true;
    }

    CommandLine& out_;
    std::string& error_;
    // Null until a --kind is given, which tells the default from a boolean that was asked for.
    const KindName* kind_ = nullptr;
    bool wholeFile_ = false;
};

}  // namespace

// Nothing in *out is reset first, so the caller should pass a fresh one; after false it may be
// partly filled.
bool ParseCommandLine(int argc, char** argv, CommandLine* out, std::string* error)
{
    return CParser(out, error).Parse(argc, argv);
}

const char* UsageText()
{
    return kUsage;
}
