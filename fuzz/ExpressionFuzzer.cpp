// An expression and the lines of one file through a pattern matcher of every engine kind.
//
// Input: a byte choosing the kind, a byte of engine flags, a byte of options, then UTF-8 text: the
// expression up to the first line feed and the file's lines after it, one per line feed.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Wordmill.h"

namespace {

using INTERNAL_IFC::ISearchLine;

// The kind byte is taken modulo the size of this table, so each byte value picks a valid kind: 13
// % 10 = 3 gives DosExpression. Inserting or reordering entries changes what already kept inputs
// stand for.
constexpr int kKinds[] = {EngineKind::Boolean,
                          EngineKind::PlainText,
                          EngineKind::Regex,
                          EngineKind::DosExpression,
                          EngineKind::FileHash,
                          EngineKind::BooleanRegex,
                          EngineKind::BooleanWholeWord,
                          EngineKind::MultiLineRegex,
                          EngineKind::BooleanLike,
                          EngineKind::BooleanIndexWildcard};
// Position matters: bit i of the flags byte switches on entry i, and the eight entries use up the
// whole byte.
constexpr ULONG kFlagBits[] = {EngineFlag::FileMode,          EngineFlag::Wildcard,
                               EngineFlag::PosixSyntax,       EngineFlag::DosAnchorAlways,
                               EngineFlag::RegexMultiLine,    EngineFlag::FileNameWildcard,
                               EngineFlag::DosNoDottedAnchor, EngineFlag::DosKeepBackslashes};

// The bits of the options byte.
constexpr uint8_t kCaseSensitive = 0x1;
// Chooses only the width of the first search; for ASCII lines the other width is searched as well.
constexpr uint8_t kNarrowLines = 0x2;
constexpr uint8_t kCollectHits = 0x4;
// With this bit clear, every line is fed to the matcher even after it would have asked to stop.
constexpr uint8_t kHonourShouldContinue = 0x8;
constexpr size_t kHeaderSize = 3;
constexpr int kMaxCollectedLines = 100;
constexpr unsigned char kFirstNonAscii = 0x80;

// A line as a host source fills it: its own record and hit list.
class CFuzzLine final : public ISearchLine {
public:
    // The default member initializers have run before this body, so record_ already points to an
    // empty record that can be filled.
    CFuzzLine(std::string_view bytes, int number, LONGLONG offset, bool narrow, bool collect)
        : number_(number), offset_(offset), collect_(collect)
    {
        // Narrow lines keep the input's bytes unchanged, while wide ones are decoded first, with
        // stray bytes turned into lone surrogates.
        if (narrow)
            record_->SetNarrowText(bytes);
        else
            record_->SetWideText(std::u16string_view(fuzz::Widen(bytes)));
    }

    int GetLineNumber() override { return number_; }
    void SetLineNumber(int number) override { number_ = number; }
    int GetAltLineNumber() override { return number_; }
    void SetAltLineNumber(int) override {}
    std::shared_ptr<CStringX> Reset() override { return record_; }
    std::shared_ptr<CStringX> GetTextRecord() override { return record_; }
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetTextLine(int maxLength) override
    {
        // FindHitList passes null when no hit list was made, rather than creating an empty one
        // just for this call.
        return WORDMILL::CreateTextLine(number_, number_, record_->GetWideText(), maxLength, 0, FindHitList());
    }
    bool HasHits() override { return hits_ && !hits_->empty(); }
    std::shared_ptr<CTextLineHits> GetHitList(bool create) override
    {
        // Called only for its side effect of creating the list; without create, the caller gets
        // null until something has asked for one.
        if (create)
            HitList();
        return hits_;
    }
    void SetMatchState(int state) override { state_ = state; }
    int GetMatchState() override { return state_; }
    bool GetFlag() override { return collect_; }
    void SetOffset(LONGLONG offset) override { offset_ = offset; }
    LONGLONG GetOffset() override { return offset_; }
    // The separator is not counted, so Search adds one to reach the start of the next line.
    LONGLONG GetEndOffset() override { return offset_ + record_->GetLength(); }
    std::shared_ptr<ISearchLine> Clone() override
    {
        // Copying the object copies only the shared pointers. The record and hit list are
        // therefore duplicated below; otherwise a change to the clone would show in the original
        // line.
        auto copy = std::make_shared<CFuzzLine>(*this);
        copy->record_ = std::make_shared<CStringX>(*record_);
        if (hits_)
            copy->hits_ = std::make_shared<CTextLineHits>(*hits_);
        return copy;
    }
    void Compact() override {}
    void CopyFrom(const std::shared_ptr<ISearchLine>&) override {}
    bool IsFileNameLine() override { return false; }
    int GetTextLength() override { return record_->GetLength(); }
    CStringX& TextRecord() override { return *record_; }
    CTextLineHits& HitList() override
    {
        // The list is made on first use, which lets HasHits and FindHitList tell a line that was
        // never given one.
        if (!hits_)
            hits_ = std::make_shared<CTextLineHits>();
        return *hits_;
    }
    CTextLineHits* FindHitList() override { return hits_.get(); }

private:
    int number_;
    LONGLONG offset_;
    bool collect_;
    int state_ = LineStatus::Match;
    std::shared_ptr<CStringX> record_ = std::make_shared<CStringX>();
    std::shared_ptr<CTextLineHits> hits_;
};

// Turns the flags byte into engine flags: 0x05 has bits 0 and 2 set and yields FileMode |
// PosixSyntax.
ULONG FlagsOf(uint8_t bits)
{
    ULONG flags = 0;
    for (size_t i = 0; i < std::size(kFlagBits); ++i)
        if (bits & (1u << i))
            flags |= kFlagBits[i];
    return flags;
}

// Each call makes a new blank configuration, so the two searches of one input share no
// configuration object.
std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> Configuration()
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> configuration;
    PREFHOLD::CreateBlankConfigDataMgr(&configuration);
    return configuration;
}

// What a host sees of one file's search.
struct Outcome {
    // One result per line handed to the matcher, in file order; shorter than the file when the
    // search stopped early.
    std::vector<HRESULT> lines;
    bool fileMatched = false;
    bool operator==(const Outcome&) const = default;
};

// Runs one whole file through a new matcher: set the expression, reset, match each line, finish,
// then ask for the file's verdict. Only the line results and that verdict are returned; other
// answers are dropped, as those calls are made just to exercise the engine.
Outcome Search(int kind, ULONG flags, uint8_t options, std::string_view expression, std::string_view text, bool narrow)
{
    Outcome outcome;
    const auto matcher = WORDMILL::CreatePatternMatcher(kind, flags, Configuration());
    CStringW error;
    CStringW resolved;
    // A refused expression is a normal outcome: no lines and no file match. Two searches that both
    // refuse it therefore compare equal.
    if (FAILED(matcher->SetExpression(CStringW(fuzz::Widen(expression)), options & kCaseSensitive, 0, false, nullptr,
                                      &error, &resolved)))
        return outcome;
    matcher->IsEmpty();
    matcher->HasPhrase();
    matcher->ResetFile();
    int number = 0;
    LONGLONG offset = 0;
    // Split yields at least one piece, so an empty file is still searched as one empty line.
    for (const std::string_view piece : fuzz::Split(text, '\n')) {
        if ((options & kHonourShouldContinue) && !matcher->ShouldContinue())
            break;
        const auto line = std::make_shared<CFuzzLine>(piece, ++number, offset, narrow, options & kCollectHits);
        // Skips the line feed that Split removed: for "ab\ncd" the first line spans 0 to 2 and the
        // second starts at 3.
        offset = line->GetEndOffset() + 1;
        outcome.lines.push_back(matcher->MatchLine(line));
        // Done after MatchLine, so that the text line is built with whatever hits the match
        // recorded.
        if (options & kCollectHits)
            line->GetTextLine(kNoLengthLimit);
    }
    // Receives the number of lines actually matched, which is below the file's line count after an
    // early stop.
    matcher->FinishFile(number);
    matcher->IsFound();
    outcome.fileMatched = matcher->IsFileMatched();
    if (outcome.fileMatched) {
        const auto lines = WORDMILL::CreateLinelist(kMaxCollectedLines);
        matcher->ReportMatchedTerms(lines.get());
    }
    // The clone is taken from a matcher that has already searched a file, then reset and
    // discarded. A matcher that declines to clone is accepted.
    std::shared_ptr<INTERNAL_IFC::IPatternMatcher> clone;
    if (SUCCEEDED(matcher->Clone(&clone)) && clone)
        clone->ResetFile();
    return outcome;
}

bool IsAscii(std::string_view bytes)
{
    // The cast is needed where char is signed: byte 0x80 would otherwise be -128, compare below
    // the limit and pass as ASCII.
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) >= kFirstNonAscii)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly three bytes are enough: they give an empty expression and one empty line.
    if (size < kHeaderSize)
        return 0;
    // The static initializer runs UseEmptyHives once per process; the comma expression only
    // supplies a value to store.
    static const bool ready = (fuzz::UseEmptyHives(), true);
    (void)ready;
    const int kind = kKinds[data[0] % std::size(kKinds)];
    const ULONG flags = FlagsOf(data[1]);
    const uint8_t options = data[2];
    std::string_view text = fuzz::Bytes(data + kHeaderSize, size - kHeaderSize);
    // TakePiece also shortens text, so the order counts: from "ab\nx\ny" the expression is "ab"
    // and text is left as "x\ny".
    const std::string_view expression = fuzz::TakePiece(text, '\n');
    const Outcome outcome = Search(kind, flags, options, expression, text, options & kNarrowLines);
    // ASCII lines mean the same in both widths, and every engine serves both: the answers agree, also
    // for terms beyond ASCII and beyond the ANSI code page. (Lines beyond ASCII are bytes of the code
    // page in the one width and UTF-8 in the other, and fold differently: those are no disagreement.)
    if (IsAscii(text) && Search(kind, flags, options, expression, text, !(options & kNarrowLines)) != outcome)
        __builtin_trap();
    fuzz::ClearHostLog();
    return 0;
}
