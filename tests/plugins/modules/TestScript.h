#pragma once
// The scripts that the test modules read from the files they are opened on, one item per line of
// UTF-8 text:
//
//   line interpreters:  "NUMBER ALT TEXT" gives a piece (TEXT "<null>" is a null string);
//                       "open HRESULT" and "end HRESULT" set the answers to Open and to the call
//                       after the last piece (S_FALSE unless set); HRESULTs in hexadecimal
//   filters:            "chunk BREAK TEXT" a text chunk with that break type (0 to 4); "value" a
//                       value chunk
//
// In TEXT, "\r" stands for a CR.

#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace test_modules {

struct ScriptItem {
    std::string keyword;  // "open", "end", "value", "chunk", or empty for a piece
    long number = 0;      // a piece's line number, a chunk's break type
    long alt = -1;
    std::u16string text;
    bool nullText = false;
    HRESULT result = S_OK;
};

// The items of the file at that Windows path, or of these bytes; empty when it cannot be read.
std::vector<ScriptItem> ReadScriptFile(const WCHAR* path);
std::vector<ScriptItem> ParseScript(const std::string& bytes);

}  // namespace test_modules
