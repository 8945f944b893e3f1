/*
 * Turns a kind and a set of flag bits into an expression engine. MakeExpressionEngine checks the
 * output pointer and chooses by kind; the plain boolean and regular-expression kinds go on to
 * builders that read further flags, while the templates pair a kind of term with a line or a file
 * engine. Boolean engines get criteria made from the configuration, and the regular-expression
 * builder reads its options from it directly. The DOS, plain-text and file-hash engines are built
 * without it.
 */
#include "Wordmill/engine/EngineFactory.h"

#include "Wordmill/booleanexpression/BoostRegExpEngine.h"
#include "Wordmill/booleanexpression/BoostRegExpEngineFile.h"
#include "Wordmill/engine/BooleanExpEngine.h"
#include "Wordmill/engine/BooleanExpEngineFile.h"
#include "Wordmill/engine/DosExpEngine.h"
#include "Wordmill/engine/FileHashExpEngine.h"
#include "Wordmill/engine/ParserKinds.h"
#include "Wordmill/engine/PlainTextExpEngine.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/OptionKeys.h"

namespace {

using namespace BOOLEANEXPRESSION;

constexpr const WCHAR* kOptionsSection = CMatchCriteria::kSection;
// The multi-line engine replaces these defaults by its own limits.
constexpr int kUnsetLimit = 0;
constexpr bool kPerlSyntax = true;
constexpr bool kNoCollation = false;

// True as soon as one bit of flag is set, so a mask of several bits would not require all of them.
bool Has(ULONG flags, ULONG flag)
{
    return (flags & flag) != 0;
}

// Each call makes new criteria, so engines built here do not share a criteria object.
template <typename Kind>
std::shared_ptr<INTERNAL_IFC::IExpressionEngine> MakeLineEngine(
    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    return std::make_shared<CBooleanExpEngineT<Kind>>(MakeMatchCriteria(configuration));
}

template <typename Kind>
std::shared_ptr<INTERNAL_IFC::IExpressionEngine> MakeFileEngine(
    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    return std::make_shared<CBooleanExpEngineFileT<Kind>>(MakeMatchCriteria(configuration));
}

// A kind that exists in both modes: file mode with EngineFlag::FileMode.
template <typename Kind>
std::shared_ptr<INTERNAL_IFC::IExpressionEngine> MakeEngineByMode(
    ULONG flags, const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    return Has(flags, EngineFlag::FileMode) ? MakeFileEngine<Kind>(configuration) : MakeLineEngine<Kind>(configuration);
}

// The dotted anchor is the one inverted flag: flags of 0 give anchorDotted = true, whereas a
// default DOSExpOptions has false. A pattern such as "report*.doc" is therefore anchored in an
// engine made here, but not by that option in a default CDOSTermEngine.
DOSExpOptions DosOptionsOf(ULONG flags)
{
    DOSExpOptions options;
    options.anchorAlways = Has(flags, EngineFlag::DosAnchorAlways);
    options.anchorDotted = !Has(flags, EngineFlag::DosNoDottedAnchor);
    options.keepBackslashes = Has(flags, EngineFlag::DosKeepBackslashes);
    return options;
}

}  // namespace

std::shared_ptr<INTERNAL_IFC::IMatchCriteria> MakeMatchCriteria(
    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    return std::make_shared<CMatchCriteria>(configuration);
}

HRESULT BuildBooleanEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, ULONG flags,
                           const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    // The order decides when both wildcard flags are set: file-name wildcards win. They have a
    // line engine only, so FileMode has no effect in this branch.
    if (Has(flags, EngineFlag::FileNameWildcard))
        *engine = MakeLineEngine<FileNameWildcardTerms>(configuration);
    else if (Has(flags, EngineFlag::Wildcard))
        *engine = MakeEngineByMode<BasicWildcardTerms>(flags, configuration);
    else
        *engine = MakeEngineByMode<PlainTextTerms>(flags, configuration);
    return S_OK;
}

HRESULT BuildRegexEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, ULONG flags,
                         const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    const bool perlSyntax = !Has(flags, EngineFlag::PosixSyntax);
    // Collation applies to Perl syntax only. With PosixSyntax the configuration is not even asked,
    // and without a configuration the result is false.
    const bool collate =
        perlSyntax && configuration && configuration->GetBool(kOptionsSection, OPTIONS::kUseCharacterCollation, false);
    if (!Has(flags, EngineFlag::RegexMultiLine)) {
        *engine = std::make_shared<CBoostRegExpEngine>(perlSyntax, collate);
        return S_OK;
    }
    // No configuration and no configured value both end as 0, which leaves the choice of limit to
    // the multi-line engine. The same holds for maxKb.
    const int maxLines =
        configuration ? configuration->GetInt(kOptionsSection, OPTIONS::kRegExMaxLines, kUnsetLimit) : kUnsetLimit;
    const int maxKb =
        configuration ? configuration->GetInt(kOptionsSection, OPTIONS::kRegExMaxKb, kUnsetLimit) : kUnsetLimit;
    *engine = std::make_shared<CBoostRegExpEngineFile>(perlSyntax, collate, maxLines, maxKb);
    return S_OK;
}

HRESULT MakeExpressionEngine(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* engine, int kind, ULONG flags,
                             const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
{
    // The builders write through engine without a test of their own, so this check must come
    // before the switch.
    if (!engine)
        return E_POINTER;
    switch (kind) {
        case EngineKind::Boolean:
            return BuildBooleanEngine(engine, flags, configuration);
        case EngineKind::PlainText:
            *engine = std::make_shared<CPlainTextExpEngine>();
            return S_OK;
        case EngineKind::Regex:
            return BuildRegexEngine(engine, flags, configuration);
        // Success without an engine: a caller has to look at *engine as well as at the HRESULT
        // before using it.
        case EngineKind::None:
            return S_OK;
        // Only the three DOS flags count here; FileMode and the configuration are ignored.
        case EngineKind::DosExpression:
            *engine = std::make_shared<CDOSExpEngine>(DosOptionsOf(flags));
            return S_OK;
        case EngineKind::FileHash:
            *engine = std::make_shared<CFileHashExpEngine>();
            return S_OK;
        case EngineKind::BooleanRegex:
            *engine = MakeEngineByMode<RegexTerms>(flags, configuration);
            return S_OK;
        case EngineKind::BooleanWholeWord:
            *engine = MakeEngineByMode<WholeWordTerms>(flags, configuration);
            return S_OK;
        // Adds the multi-line bit and keeps the others, so this kind with PosixSyntax builds the
        // same engine as Regex with PosixSyntax and RegexMultiLine.
        case EngineKind::MultiLineRegex:
            return BuildRegexEngine(engine, flags | EngineFlag::RegexMultiLine, configuration);
        case EngineKind::BooleanLike:
            *engine = MakeEngineByMode<LikeTerms>(flags, configuration);
            return S_OK;
        // Built in file mode whether or not FileMode is set.
        case EngineKind::BooleanIndexWildcard:
            *engine = MakeFileEngine<IndexWildcardTerms>(configuration);
            return S_OK;
        default:
            return E_FAIL;
    }
}
