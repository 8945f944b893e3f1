// The bytes of a file through a content search, as a host runs one: the text object detects the
// encoding, chooses the reader and hands every line to the host's matcher. A file found to be binary
// is searched once more without the binary test.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Wordmill.h"

namespace {

using namespace INTERNAL_IFC;

// CR, LF and CR LF end lines.
constexpr int kLineEnds = 7;
// Short, so that long lines of an input are cut into pieces.
constexpr int kMaxLineLength = 200;
constexpr int kMaxLines = 1000;
constexpr int kContextLines = 2;
constexpr bool kSevenBit = false;
constexpr bool kOpenShared = true;
constexpr bool kOneCoreInterpreter = false;
constexpr bool kReadAll = true;
constexpr char kFileName[] = "input.txt";
// Terms that most texts have, so that hits are recorded, context lines kept and the file matched.
constexpr char16_t kExpression[] = u"e OR th* OR \u00e9t\u00e9 OR \u65e5";

class CFuzzHost final : public IContentSearcher, public ISearchContentOptions {
public:
    explicit CFuzzHost(bool skipBinaryCheck) : skipBinaryCheck_(skipBinaryCheck)
    {
        matcher_->SetExpression(CStringW(kExpression), false, 0, false, nullptr, nullptr, nullptr);
    }

    HRESULT MatchLine(const CStringW&, const std::shared_ptr<ISearchLine>& line) override
    {
        return matcher_->MatchLine(line);
    }
    bool IsFileMatched() override { return matcher_->IsFileMatched(); }
    void BeginFile() override { matcher_->ResetFile(); }
    void EndFile(int lastLine) override { matcher_->FinishFile(lastLine); }
    void FinishLines(ILineList* lines) override { matcher_->ReportMatchedTerms(lines); }
    bool WantsMoreLines() override { return matcher_->ShouldContinue(); }
    bool SkipBinaryCheck() override { return skipBinaryCheck_; }
    void SetFileState(int state) override { binary_ = binary_ || state == kFileStateBinary; }
    bool ReportsWrappedLines() override { return true; }
    int GetLinesBefore() override { return kContextLines; }
    int GetLinesAfter() override { return kContextLines; }
    int GetMaxLineLength() override { return kMaxLineLength; }

    bool FoundBinary() const { return binary_; }

private:
    std::shared_ptr<IPatternMatcher> matcher_ = WORDMILL::CreatePatternMatcher(EngineKind::Boolean, 0, nullptr);
    bool skipBinaryCheck_;
    bool binary_ = false;
};

// Searches the file; true when it was found to be binary.
bool Search(ITextLibData& text, const CStringW& path, bool skipBinaryCheck)
{
    CFuzzHost host(skipBinaryCheck);
    const auto lines = WORDMILL::CreateLinelist(kMaxLines);
    std::shared_ptr<ISearchContentStats> stats;
    text.SearchContents(&host, &host, nullptr, path, kReadAll, lines.get(), &stats);
    for (int i = 0; i < lines->GetCount(); ++i)
        lines->GetAt(i)->GetText();
    return host.FoundBinary();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::UseEmptyHives(), true);
    (void)ready;
    static const fuzz::ScratchFolder folder;
    static const std::shared_ptr<ITextLibData> text = [] {
        std::shared_ptr<ITextLibData> made;
        WORDMILL::InitTextLibData(&made, kLineEnds, kSevenBit, kMaxLineLength, kOpenShared, kOneCoreInterpreter);
        return made;
    }();
    folder.Write(kFileName, fuzz::Bytes(data, size));
    const CStringW path(folder.Windows(kFileName));
    if (Search(*text, path, false))
        Search(*text, path, true);
    folder.Remove({kFileName});
    fuzz::ClearHostLog();
    return 0;
}
