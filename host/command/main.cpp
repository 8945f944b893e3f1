// wordmill: searches files for an expression from the shell, through the library's public interfaces
// alone. See UsageText for the options.

#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Output.h"
#include "Search.h"

int main(int argc, char** argv)
{
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, &line, &error)) {
        WriteError(error);
        return kExitError;
    }
    if (line.help) {
        std::fputs(UsageText(), stdout);
        return kExitMatched;
    }
    if (line.version) {
        std::printf("wordmill %s\n", WORDMILL_VERSION);
        return kExitMatched;
    }
    return RunSearch(line);
}
