// A term character that the ANSI code page lacks (Ω in 1252): a line of that page cannot hold it, so
// the term never matches an ANSI line exactly, not even one holding the byte that stands in for the
// character in the term's ANSI form: an ANSI line answers as its wide form does, and a wide line
// holding the character matches as ever.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engines/EngineTestSupport.h"
#include "wordmill/EngineKinds.h"

namespace {

using enginetest::Width;

// What the ANSI form of a term puts in place of a character the page lacks, as a narrow line
// may hold it.
constexpr char16_t kStandIn = u'\x05';

struct Case {
    int kind;
    ULONG flags;
    std::u16string expression;
    std::u16string line;  // given to both widths; the narrow one stands in kStandIn for every Ω
    bool narrowMatches;
    bool wideMatches;
};

std::u16string NarrowLine(std::u16string text)
{
    for (char16_t& ch : text)
        if (ch == u'Ω')
            ch = kStandIn;
    return text;
}

TEST(UnmappedTerm, MatchesNoAnsiLineAndEveryWideLineThatHoldsIt)
{
    using namespace EngineKind;
    const Case cases[] = {
        // kind, flags, expression, line, whether a narrow line matches, whether a wide one does
        {Boolean, 0, u"aΩ", u"x aΩ y", false, true},
        {Boolean, EngineFlag::FileMode, u"aΩ", u"x aΩ y", false, true},
        {BooleanWholeWord, 0, u"aΩ", u"x aΩ y", false, true},
        {Boolean, EngineFlag::Wildcard, u"a?Ω*", u"x abΩc y", false, true},
        // LIKE allows an edit: the ANSI line matches, as its wide form does.
        {BooleanLike, 0, u"alphaΩ", u"x alphaΩ y", true, true},
        {Boolean, 0, u"LIKE alphaΩ", u"x alphaΩ y", true, true},
        {DosExpression, 0, u"*aΩ*", u"x aΩ y", false, true},
        {Boolean, 0, u"DOS *aΩ*", u"x aΩ y", false, true},
        // The rest of the expression still reads ANSI lines as it should.
        {Boolean, 0, u"x OR aΩ", u"x aΩ y", true, true},
        {Boolean, 0, u"x AND NOT aΩ", u"x aΩ y", true, false},
        {Boolean, 0, u"\"x AΩ\"", u"x aΩ y", false, true},
    };
    for (const Case& c : cases) {
        for (const Width width : enginetest::kWidths) {
            SCOPED_TRACE(enginetest::Narrow(c.expression) + " " + enginetest::Name(width));
            const auto matcher = enginetest::CompiledMatcher(c.kind, c.flags, c.expression);
            const std::u16string line = width == Width::Wide ? c.line : NarrowLine(c.line);
            const enginetest::FileRun run = enginetest::RunFile(*matcher, {line}, width, true);
            EXPECT_EQ(run.matched, width == Width::Wide ? c.wideMatches : c.narrowMatches);
            if (width == Width::Narrow) {
                const auto wideMatcher = enginetest::CompiledMatcher(c.kind, c.flags, c.expression);
                EXPECT_EQ(enginetest::RunFile(*wideMatcher, {line}, Width::Wide, true).matched, run.matched)
                    << "the ANSI line answers as its wide form";
            }
        }
    }
}

}  // namespace
