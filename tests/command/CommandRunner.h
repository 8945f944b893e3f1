#pragma once
// Runs the built wordmill command (beside the test program) in a folder and collects what it wrote,
// and makes the small tree the tests search.

#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;  // -1: it had to be killed
    std::string out;
    std::string err;
    std::vector<std::string> OutLines() const;
    std::vector<std::string> SortedOutLines() const;
};

// Runs program with args in folder; env entries ("NAME=value") are added to the environment. With
// readOnlyFirstLine the test reads one line of the output and then closes it, as `| head -1` would.
// With interruptOn, the program gets one SIGINT, as from Ctrl-C, once its standard error holds that
// text.
CommandResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                         const std::vector<std::string>& env = {}, bool readOnlyFirstLine = false,
                         const std::string& interruptOn = {});

// The wordmill command beside the running test program.
std::string CommandPath();

CommandResult RunCommand(const std::vector<std::string>& args, const std::string& folder,
                         const std::vector<std::string>& env = {}, bool readOnlyFirstLine = false,
                         const std::string& interruptOn = {});

// A folder of its own under the temporary folder, removed with everything in it.
class CTree final {
public:
    CTree();
    ~CTree();
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    // Writes the file (its folders made first) below the tree.
    void Write(const std::string& relative, const std::string& bytes) const;
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};
