#pragma once
// Files of lines as a source hands them to the engines, and a host's run of one file through a pattern
// matcher: the answers per line, the file's verdict, and the lines the host finally lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/CharConv.h"
#include "wordmill/PatternMatcher.h"
#include "wordmill/Wordmill.h"

namespace enginetest {

// Display lines are never cut in these tests.
inline constexpr int kDisplayLineLength = 4096;
// A line break between two lines of a file takes two characters.
inline constexpr int kLineBreakLength = 2;

enum class Width { Narrow, Wide };
inline constexpr Width kWidths[] = {Width::Narrow, Width::Wide};

inline std::string Name(Width width)
{
    return width == Width::Wide ? "wide" : "narrow";
}

// One line as a source delivers it: numbered, at its character offset in the file.
inline std::shared_ptr<CSearchLine> MakeLine(const std::u16string& text, int number, LONGLONG offset, Width width,
                                             bool collect)
{
    auto line = std::make_shared<CSearchLine>(collect);
    if (width == Width::Wide)
        line->TextRecord().SetWideText(std::u16string_view(text));
    else
        line->TextRecord().SetNarrowText(WideToMultiByte(CStringW(text)).str());
    line->SetLineNumber(number);
    line->SetOffset(offset);
    return line;
}

// The lines of a file, numbered from 1, each line break taking kLineBreakLength characters.
inline std::vector<std::shared_ptr<CSearchLine>> MakeFile(const std::vector<std::u16string>& texts, Width width,
                                                          bool collect)
{
    std::vector<std::shared_ptr<CSearchLine>> lines;
    LONGLONG offset = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        lines.push_back(MakeLine(texts[i], static_cast<int>(i) + 1, offset, width, collect));
        offset += static_cast<LONGLONG>(texts[i].size()) + kLineBreakLength;
    }
    return lines;
}

struct FileRun {
    std::vector<int> answered;  // the lines that MatchLine took
    bool matched = false;       // IsFileMatched after FinishFile
    std::vector<int> listed;    // what a collecting host lists for a matched file
};

// What a host does with one file: ResetFile, every line, FinishFile; for a matched file that
// collects, the found lines go through a line manager, confirmed hits are kept and the matcher drops
// the hits of terms that took no part.
inline FileRun RunFile(INTERNAL_IFC::IPatternMatcher& matcher, const std::vector<std::u16string>& texts, Width width,
                       bool collect)
{
    FileRun run;
    const auto list = WORDMILL::CreateLinelist(static_cast<int>(texts.size()) + 1);
    const auto lineMgr = WORDMILL::CreateLineMgr(list.get(), 0, 0, kDisplayLineLength);
    const auto lines = MakeFile(texts, width, collect);
    matcher.ResetFile();
    for (const auto& line : lines) {
        if (!matcher.ShouldContinue())
            break;
        const HRESULT hr = matcher.MatchLine(line);
        EXPECT_TRUE(SUCCEEDED(hr)) << "line " << line->GetLineNumber();
        if (hr != INTERNAL_IFC::kPatternMatched)
            continue;
        run.answered.push_back(line->GetLineNumber());
        if (collect)
            lineMgr->AddFoundLine(line, 0);
    }
    matcher.FinishFile(lines.empty() ? 0 : lines.back()->GetLineNumber());
    run.matched = matcher.IsFileMatched();
    if (!collect || !run.matched)
        return run;
    lineMgr->Flush();
    list->KeepStatus2Hits();
    matcher.ReportMatchedTerms(list.get());
    for (int i = 0; i < list->GetCount(); ++i)
        run.listed.push_back(list->GetAt(i)->GetLineNumber());
    return run;
}

inline std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> BlankConfig()
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> config;
    PREFHOLD::CreateBlankConfigDataMgr(&config);
    return config;
}

// A matcher of the kind and flags with the expression compiled; fails the test when it does not compile.
inline std::shared_ptr<INTERNAL_IFC::IPatternMatcher> CompiledMatcher(
    int kind, ULONG flags, const std::u16string& expression,
    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& config = BlankConfig())
{
    auto matcher = WORDMILL::CreatePatternMatcher(kind, flags, config);
    CStringW error;
    const HRESULT hr = matcher->SetExpression(CStringW(expression), false, 0, false, nullptr, &error, nullptr);
    EXPECT_TRUE(SUCCEEDED(hr)) << std::string(expression.begin(), expression.end()) << ": "
                               << std::string(error.str().begin(), error.str().end());
    return matcher;
}

inline std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (const char16_t ch : text)
        narrow.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return narrow;
}

}  // namespace enginetest
