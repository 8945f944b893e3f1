#pragma once
// The finished texts that a boundary hands to an error display, one builder for each kind of failure.
// Every function is pure apart from reading the thread's last error; any thread may call them.

#include <string>

#include "platform/WinTypes.h"
#include "wordmill/Error.h"

class CException;

// The system's text for a Windows error code, without trailing line breaks; empty when it has none.
std::u16string FormatSystemMessage(DWORD code);

// The part of path after its last backslash, or the whole path.
std::u16string GetSourceFileName(const std::u16string& path);

// A complete exception's context alone; otherwise "ERROR: ", the technical message, " - " and the
// source: nothing for a path of two characters or fewer, the file name of a drive path, else the path.
std::u16string BuildErrorText(bool interactive, const std::u16string& sourceFile, const CCP_Exception& e);

// "MFC Error", the exception's own message, and where it was caught with the thread's last error.
std::u16string BuildFrameworkErrorText(const CException& e, const std::u16string& sourceFile, int line);

// The narrow texts are taken in the ANSI code page, then as BuildOtherErrorText.
std::u16string BuildStdErrorText(const char* what, const char* label, const std::u16string& sourceFile, int line);

// "ERROR: ", the description, the label, the thread's last error and where it was caught.
std::u16string BuildOtherErrorText(const std::u16string& description, const std::u16string& label,
                                   const std::u16string& sourceFile, int line);
