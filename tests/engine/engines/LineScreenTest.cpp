// The screen of many lines: a line that lies wholly below the screen's answer for the text from a line
// on is one the matcher would answer "not matched" for, and leaving such lines out changes nothing the
// matcher says of the lines after them, nor of the file.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Wordmill/frame/LineScreen.h"
#include "engine/engines/EngineTestSupport.h"
#include "wordmill/EngineKinds.h"

namespace {

using enginetest::Width;

constexpr unsigned kSeed = 20261229;
constexpr int kFilesPerCase = 30;
constexpr int kMaxLines = 40;
constexpr int kMaxPieces = 4;
// One line in kTermLineShare holds pieces; the others are filler, which the screen may leave out.
constexpr int kTermLineShare = 3;
constexpr char16_t kLineEnd = u'\n';

ILineScreen* ScreenOf(INTERNAL_IFC::IPatternMatcher& matcher)
{
    auto* source = dynamic_cast<ILineScreenSource*>(&matcher);
    return source ? source->BorrowLineScreen() : nullptr;
}

// Terms, their other case, a mere first and last unit at a term's span ("abcda", "bxxa"), a term cut
// by a line end when pieces end and begin lines ("alp" then "ha" or "a"), a term outside ASCII.
std::vector<std::u16string> RandomLines(std::mt19937& random)
{
    static const std::u16string kPieces[] = {u"alpha",
                                             u"Alpha",
                                             u"ALPHA",
                                             u"beta",
                                             u"BETA",
                                             u"gamma",
                                             u"abcda",
                                             u"bxxa",
                                             u"alp",
                                             u"ha",
                                             u"a",
                                             u"gam",
                                             u"caf\u00e9",
                                             u"CAF\u00c9",
                                             u"\u0437\u0438\u043c\u0430",
                                             u"\u0417\u0418\u041c\u0410"};
    static const std::u16string kFiller[] = {u"", u"x", u"lorem ipsum dolor", u"b", u"some longer line of words"};
    std::uniform_int_distribution<int> lineCount(1, kMaxLines);
    std::uniform_int_distribution<int> pieceCount(1, kMaxPieces);
    std::uniform_int_distribution<int> share(1, kTermLineShare);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<size_t> filler(0, std::size(kFiller) - 1);
    std::bernoulli_distribution spaced(0.5);
    std::vector<std::u16string> lines(static_cast<size_t>(lineCount(random)));
    for (auto& line : lines) {
        if (share(random) != 1) {
            line = kFiller[filler(random)];
            continue;
        }
        for (int p = pieceCount(random); p > 0; --p)
            line += kPieces[piece(random)] + (spaced(random) ? u" " : u"");
    }
    return lines;
}

// The text of the lines as the loop hands it to the screen, and where each line starts in it.
template <typename Char>
struct Joined {
    std::basic_string<Char> text;
    std::vector<size_t> starts;
};

template <typename Char>
Joined<Char> Join(const std::vector<std::shared_ptr<CSearchLine>>& lines)
{
    Joined<Char> joined;
    for (const auto& line : lines) {
        joined.starts.push_back(joined.text.size());
        if constexpr (sizeof(Char) == 1)
            joined.text += line->TextRecord().GetNarrowText().str();
        else
            joined.text += line->TextRecord().GetWideText().str();
        joined.text += static_cast<Char>(kLineEnd);
    }
    joined.starts.push_back(joined.text.size());
    return joined;
}

struct Seen {
    HRESULT answer;
    bool more;
    int matchState;
    std::vector<std::pair<LONGLONG, int>> hits;
    bool operator==(const Seen&) const = default;
};

Seen Hand(INTERNAL_IFC::IPatternMatcher& matcher, const std::shared_ptr<CSearchLine>& line)
{
    Seen seen{};
    seen.more = false;
    seen.answer = matcher.MatchLineAndContinue(line, &seen.more);
    seen.matchState = line->GetMatchState();
    if (const CTextLineHits* hits = line->FindHitList())
        for (const auto& hit : *hits)
            seen.hits.emplace_back(hit->GetPosition(), hit->GetLength());
    return seen;
}

struct Tally {
    size_t asked = 0;
    size_t noScreen = 0;
    size_t leftOut = 0;
};

// Two clones of one matcher through one file: one is handed every line, the other only the lines its
// screen does not leave out. Their answers must agree at every line both see, and at the end.
template <typename Char>
void RunBoth(INTERNAL_IFC::IPatternMatcher& compiled, const std::vector<std::u16string>& texts, Width width,
             bool collect, Tally& tally)
{
    std::shared_ptr<INTERNAL_IFC::IPatternMatcher> every;
    std::shared_ptr<INTERNAL_IFC::IPatternMatcher> screened;
    ASSERT_EQ(compiled.Clone(&every), S_OK);
    ASSERT_EQ(compiled.Clone(&screened), S_OK);
    ILineScreen* screen = ScreenOf(*screened);
    ASSERT_NE(screen, nullptr);
    const auto linesEvery = enginetest::MakeFile(texts, width, collect);
    const auto linesScreened = enginetest::MakeFile(texts, width, collect);
    const Joined<Char> joined = Join<Char>(linesScreened);
    every->ResetFile();
    screened->ResetFile();
    bool screening = true;
    for (size_t i = 0; i < texts.size();) {
        const Seen all = Hand(*every, linesEvery[i]);
        const Seen some = Hand(*screened, linesScreened[i]);
        ASSERT_EQ(some, all) << "line " << i + 1;
        ASSERT_EQ(screened->IsFileMatched(), every->IsFileMatched()) << "line " << i + 1;
        if (!all.more)
            break;
        ++i;
        if (!screening || all.answer != INTERNAL_IFC::kPatternNotMatched)
            continue;
        const size_t from = joined.starts[i - 1];
        const std::basic_string_view<Char> rest = std::basic_string_view<Char>(joined.text).substr(from);
        const size_t below = screen->FirstCandidate(rest);
        ++tally.asked;
        if (below == ILineScreen::kNoScreen) {
            ++tally.noScreen;
            screening = false;
            continue;
        }
        ASSERT_LE(below, rest.size());
        for (; i < texts.size() && joined.starts[i + 1] - from <= below; ++i) {
            const Seen left = Hand(*every, linesEvery[i]);
            ASSERT_EQ(left.answer, INTERNAL_IFC::kPatternNotMatched) << "line " << i + 1 << " left out";
            ASSERT_TRUE(left.more) << "line " << i + 1 << " left out";
            ++tally.leftOut;
        }
    }
    EXPECT_EQ(screened->ShouldContinue(), every->ShouldContinue());
    const int last = static_cast<int>(texts.size());
    every->FinishFile(last);
    screened->FinishFile(last);
    EXPECT_EQ(screened->IsFileMatched(), every->IsFileMatched());
    EXPECT_EQ(screened->IsFound(), every->IsFound());
    // A line held back as pending is settled by a later one: as it is in both runs.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(linesScreened[i]->GetMatchState(), linesEvery[i]->GetMatchState()) << "line " << i + 1;
}

enum class Screens { Yes, No, WideOnly };

// Lines and whole files: in whole-file mode a line without terms still moves the file's state on, which
// the screen must leave as it is.
TEST(LineScreenTest, LinesLeftOutWouldNotMatchAndChangeNothing)
{
    const struct {
        std::u16string expression;
        Screens lines;
        Screens file;
    } cases[] = {
        // expression, screens by line, screens over the whole file
        {u"alpha", Screens::Yes, Screens::Yes},
        {u"alpha AND beta", Screens::Yes, Screens::Yes},
        {u"alpha beta NOT gamma", Screens::Yes, Screens::Yes},
        {u"alpha AND NOT beta", Screens::Yes, Screens::Yes},
        {u"NOT beta AND alpha", Screens::Yes, Screens::Yes},
        {u"alpha OR beta", Screens::Yes, Screens::Yes},
        {u"alpha OR beta OR gamma", Screens::Yes, Screens::Yes},
        {u"caf\u00e9", Screens::Yes, Screens::Yes},
        {u"\u0437\u0438\u043c\u0430 OR alpha", Screens::WideOnly, Screens::WideOnly},
        {u"NOT alpha", Screens::No, Screens::Yes},
        {u"LINES:1-30 alpha", Screens::No, Screens::No},
        {u"alpha NEAR:3 beta", Screens::Yes, Screens::No},
        {u"gamma NEAR:30 alpha", Screens::Yes, Screens::No},
        {u"alpha NEAR:3 NOT beta", Screens::No, Screens::No},
        {u"NOT (alpha NEAR:3 beta)", Screens::No, Screens::No},
        {u"(alpha OR beta) AND gamma", Screens::No, Screens::No},
        {u"alpha OR beta OR gamma OR caf\u00e9", Screens::No, Screens::No},
    };
    std::mt19937 random(kSeed);
    for (const auto& row : cases)
        for (const ULONG flags : {ULONG{0}, ULONG{EngineFlag::FileMode}})
            for (const bool caseSensitive : {false, true})
                for (const Width width : enginetest::kWidths) {
                    SCOPED_TRACE(std::string(row.expression.begin(), row.expression.end()) + " " +
                                 enginetest::Name(width) + (caseSensitive ? " case" : "") +
                                 (flags != 0 ? " whole file" : ""));
                    const Screens expected = flags != 0 ? row.file : row.lines;
                    auto compiled =
                        WORDMILL::CreatePatternMatcher(EngineKind::Boolean, flags, enginetest::BlankConfig());
                    ASSERT_EQ(compiled->SetExpression(CStringW(row.expression), caseSensitive, 0, false, nullptr,
                                                      nullptr, nullptr),
                              S_OK);
                    Tally tally;
                    for (int f = 0; f < kFilesPerCase; ++f) {
                        const auto texts = RandomLines(random);
                        const bool collect = f % 2 == 0;
                        if (width == Width::Wide)
                            RunBoth<char16_t>(*compiled, texts, width, collect, tally);
                        else
                            RunBoth<char>(*compiled, texts, width, collect, tally);
                        if (HasFatalFailure())
                            return;
                    }
                    const bool screens =
                        expected == Screens::Yes || (expected == Screens::WideOnly && width == Width::Wide);
                    if (screens) {
                        ASSERT_GT(tally.asked, 0u);
                        EXPECT_EQ(tally.noScreen, 0u);
                        EXPECT_GT(tally.leftOut, 0u);
                    } else {
                        // Where nearly every line matches, the screen is hardly ever asked.
                        EXPECT_EQ(tally.leftOut, 0u);
                        EXPECT_EQ(tally.noScreen > 0, tally.asked > 0);
                    }
                }
}

// Only the matcher's own boolean engines offer a screen; an engine pushed in front of it has none until
// it is popped, and an empty expression, which matches every line, cannot screen.
TEST(LineScreenTest, OnlyTheMatchersOwnBooleanEngineScreens)
{
    const auto plain = enginetest::CompiledMatcher(EngineKind::PlainText, 0, u"alpha");
    EXPECT_EQ(ScreenOf(*plain), nullptr);

    const auto matcher = enginetest::CompiledMatcher(EngineKind::Boolean, 0, u"alpha");
    ASSERT_NE(ScreenOf(*matcher), nullptr);
    const auto other = enginetest::CompiledMatcher(EngineKind::Boolean, 0, u"beta");
    matcher->PushEngine(other->GetEngine());
    EXPECT_EQ(ScreenOf(*matcher), nullptr);
    matcher->PopEngine();
    ILineScreen* screen = ScreenOf(*matcher);
    ASSERT_NE(screen, nullptr);
    matcher->ResetFile();
    EXPECT_EQ(screen->FirstCandidate(std::u16string_view(u"x\n")), 0u) << "before the file's first line";
    EXPECT_EQ(matcher->MatchLine(enginetest::MakeLine(u"x", 1, 0, Width::Wide, false)),
              INTERNAL_IFC::kPatternNotMatched);
    EXPECT_EQ(screen->FirstCandidate(std::u16string_view(u"x\nyy\nan alpha\n")), 8u);
    EXPECT_EQ(screen->FirstCandidate(std::u16string_view(u"x\nyy\n")), 5u);

    const auto empty = enginetest::CompiledMatcher(EngineKind::Boolean, 0, u"");
    ASSERT_NE(ScreenOf(*empty), nullptr);
    empty->ResetFile();
    EXPECT_EQ(empty->MatchLine(enginetest::MakeLine(u"x", 1, 0, Width::Wide, false)), INTERNAL_IFC::kPatternMatched);
    EXPECT_EQ(ScreenOf(*empty)->FirstCandidate(std::string_view("x\n")), ILineScreen::kNoScreen);
}

}  // namespace
