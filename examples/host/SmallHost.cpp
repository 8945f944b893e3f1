// The smallest host: prints the lines of one file that match a boolean expression.
//     example_host EXPRESSION WINDOWS-PATH        e.g.  example_host "cat NEAR:5 dog" C:\tmp\pets.txt
#include <cstdio>

#include "wordmill/ItemNotification.h"
#include "wordmill/Wordmill.h"

using namespace INTERNAL_IFC;
constexpr int kLineEnds = 7, kMaxLineLength = 20000, kMaxLines = 1000;  // CR, LF and CR LF end lines

// The host's searcher hands every line to its pattern matcher; the options keep the library's defaults.
struct Host final : IContentSearcher, ISearchContentOptions {
    std::shared_ptr<IPatternMatcher> matcher = WORDMILL::CreatePatternMatcher(EngineKind::Boolean, 0, nullptr);
    HRESULT MatchLine(const CStringW&, const std::shared_ptr<ISearchLine>& l) override { return matcher->MatchLine(l); }
    bool IsFileMatched() override { return matcher->IsFileMatched(); }
    void BeginFile() override { matcher->ResetFile(); }
    void EndFile(int lastLine) override { matcher->FinishFile(lastLine); }
    void FinishLines(ILineList* lines) override { matcher->ReportMatchedTerms(lines); }
    bool WantsMoreLines() override { return matcher->ShouldContinue(); }
};

// ASCII only, to stay short: a real host converts UTF-8 both ways.
CStringW Wide(const char* text)
{
    return CStringW(std::u16string(text, text + std::char_traits<char>::length(text)));
}

void Print(std::FILE* to, const CStringW& text)
{
    for (char16_t c : text.view())
        std::fputc(c < 0x80 ? static_cast<char>(c) : '?', to);
    std::fputc('\n', to);
}

int main(int argc, char** argv)
{
    Host host;
    std::shared_ptr<ITextLibData> text;
    if (argc != 3 || FAILED(WORDMILL::InitTextLibData(&text, kLineEnds, false, kMaxLineLength, true, false)))
        return 2;
    CStringW error;
    if (FAILED(host.matcher->SetExpression(Wide(argv[1]), false, 0, true, nullptr, &error, nullptr))) {
        Print(stderr, error);
        return 2;
    }
    const auto lines = WORDMILL::CreateLinelist(kMaxLines);
    std::shared_ptr<ISearchContentStats> stats;
    text->SearchContents(&host, &host, nullptr, Wide(argv[2]), true, lines.get(), &stats);
    // The outcome is in the statistics: a file that could not be read is not a file without a match.
    if (stats->HasErrorNotification()) {
        Print(stderr, stats->GetNotification()->GetMessage());
        return 2;
    }
    for (int i = 0; i < lines->GetCount(); ++i) {
        std::printf("%d:", lines->GetAt(i)->GetLineNumber());
        Print(stdout, lines->GetAt(i)->GetText());
    }
    return lines->GetCount() > 0 ? 0 : 1;
}
