// The documents' examples, run. Each "$ " line of a console block of README.md and docs/*.md runs from
// the repository's root, and what it writes (standard output, then standard error) must be the lines
// that follow it in the block. The example host is quoted whole, and the quote must be the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command/CommandRunner.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kConsoleFence = "```console";
constexpr std::string_view kCppFence = "```cpp";
constexpr std::string_view kFence = "```";
constexpr std::string_view kPrompt = "$ ";
// The spellings of a program in the examples: the command, however a reader runs it (scripts/search
// builds it and runs it in the caller's folder), and any program of the release build's bin/ folder.
constexpr std::string_view kCommandName = "wordmill";
constexpr std::string_view kSearchScript = "scripts/search";
constexpr std::string_view kBuildPrograms = "build/release/bin/";
constexpr char kHostDocument[] = "docs/host.md";
constexpr char kHostSource[] = "examples/host/SmallHost.cpp";

struct Example {
    std::string place;  // document:line of the "$ " line
    std::string command;
    std::string expected;
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// README.md and every document of docs/, relative to the root.
std::vector<std::string> Documents()
{
    std::vector<std::string> documents{"README.md"};
    for (const auto& entry : fs::directory_iterator(fs::path(WORDMILL_SOURCE_ROOT) / "docs"))
        if (entry.path().extension() == ".md")
            documents.push_back("docs/" + entry.path().filename().string());
    std::sort(documents.begin() + 1, documents.end());
    return documents;
}

// The bodies of the document's code blocks that open with the fence, each line ending in "\n", with
// the number of the line after the fence. A block left open is a failure of the document.
std::vector<std::pair<int, std::string>> Blocks(const std::string& document, std::string_view fence)
{
    const auto lines = Lines(Read(fs::path(WORDMILL_SOURCE_ROOT) / document));
    std::vector<std::pair<int, std::string>> blocks;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(kFence, 0) != 0)
            continue;
        const bool wanted = lines[i] == fence;
        const size_t first = i + 1;
        for (++i; i < lines.size() && lines[i] != kFence; ++i) {
        }
        if (i == lines.size()) {
            ADD_FAILURE() << document << ":" << first << ": a code block is not closed";
            break;
        }
        if (!wanted)
            continue;
        std::string body;
        for (size_t j = first; j < i; ++j)
            body += lines[j] + "\n";
        blocks.emplace_back(static_cast<int>(first + 1), body);
    }
    return blocks;
}

std::vector<Example> ExamplesOf(const std::string& document)
{
    std::vector<Example> examples;
    for (const auto& [firstLine, body] : Blocks(document, kConsoleFence)) {
        int number = firstLine;
        bool commandSeen = false;
        for (const std::string& line : Lines(body)) {
            if (line.rfind(kPrompt, 0) == 0) {
                examples.push_back({document + ":" + std::to_string(number), line.substr(kPrompt.size()), {}});
                commandSeen = true;
            } else if (!commandSeen) {
                ADD_FAILURE() << document << ":" << number << ": output before the first command";
            } else {
                examples.back().expected += line + "\n";
            }
            ++number;
        }
    }
    return examples;
}

// The words of a command as the shell splits them at blanks: '...' quotes every character, "..." all
// but \" and \\, and a backslash outside quotes the character after it. False for what an example
// must not need: pipes, redirections, variables, globs and the like.
bool SplitWords(std::string_view command, std::vector<std::string>* words)
{
    constexpr std::string_view kUnsupported = "|&;<>()$`*?[]{}~#!";
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ') {
            if (inWord)
                words->push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const size_t end = command.find('\'', i + 1);
            if (end == std::string_view::npos)
                return false;
            word += command.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i; i < command.size() && command[i] != '"'; ++i) {
                if (command[i] == '$' || command[i] == '`')
                    return false;
                if (command[i] == '\\' && i + 1 < command.size() && (command[i + 1] == '"' || command[i + 1] == '\\'))
                    ++i;
                word += command[i];
            }
            if (i == command.size())
                return false;
        } else if (c == '\\') {
            if (++i == command.size())
                return false;
            word += command[i];
        } else if (kUnsupported.find(c) != std::string_view::npos) {
            return false;
        } else {
            word += c;
        }
    }
    if (inWord)
        words->push_back(std::move(word));
    return !words->empty();
}

// The built program that the example's first word names; empty for any other.
std::string ProgramFor(const std::string& word)
{
    if (word == kCommandName || word == kSearchScript)
        return CommandPath();
    if (word.rfind(kBuildPrograms, 0) == 0 && word.find('/', kBuildPrograms.size()) == std::string::npos)
        return (fs::path(CommandPath()).parent_path() / word.substr(kBuildPrograms.size())).string();
    return {};
}

TEST(DocExamples, EveryConsoleExampleWritesWhatItsDocumentShows)
{
    std::vector<Example> examples;
    for (const std::string& document : Documents()) {
        auto found = ExamplesOf(document);
        examples.insert(examples.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(examples.empty()) << "the documents show no example";
    for (const Example& example : examples) {
        std::vector<std::string> words;
        if (!SplitWords(example.command, &words)) {
            ADD_FAILURE() << example.place << ": the test cannot run this command";
            continue;
        }
        const std::string program = ProgramFor(words.front());
        if (program.empty()) {
            ADD_FAILURE() << example.place << ": " << words.front() << " is not a program of the build";
            continue;
        }
        // The user's settings and temporary files stay out of the run: each gets an empty folder.
        const CTree config;
        const CTree temp;
        const CommandResult run = RunProgram(program, {words.begin() + 1, words.end()}, WORDMILL_SOURCE_ROOT,
                                             {"XDG_CONFIG_HOME=" + config.Root(), "TMPDIR=" + temp.Root()});
        EXPECT_EQ(run.out + run.err, example.expected)
            << example.place << ": $ " << example.command << " (exit status " << run.exitCode << ")";
        std::error_code ignored;
        EXPECT_TRUE(fs::is_empty(temp.Root(), ignored)) << example.place << ": a temporary file was left behind";
    }
}

TEST(DocExamples, TheHostDocumentQuotesTheExampleHostWhole)
{
    const std::string source = Read(fs::path(WORDMILL_SOURCE_ROOT) / kHostSource);
    ASSERT_FALSE(source.empty());
    const auto blocks = Blocks(kHostDocument, kCppFence);
    EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [&](const auto& block) { return block.second == source; }))
        << kHostDocument << " does not quote " << kHostSource << " as it stands";
}

}  // namespace
