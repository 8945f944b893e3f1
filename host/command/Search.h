#pragma once
// The search the command line asks for: the walk on this thread, the files on worker threads, each
// with its own text object and its own clone of the matcher, and the output as files finish (or, with
// --sort, once all are found).

#include "CommandLine.h"

inline constexpr int kExitMatched = 0;
inline constexpr int kExitNoMatch = 1;
inline constexpr int kExitError = 2;

// The exit status: kExitError after any error (an interrupted search included), else kExitMatched
// when a file matched, else kExitNoMatch.
int RunSearch(const CommandLine& line);
