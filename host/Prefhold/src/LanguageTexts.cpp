#include "LanguageTexts.h"

#include "LanguageIds.h"

namespace PREFHOLD::detail {

namespace {

// The keywords are upper case only, whatever case the library compiles the patterns with: each
// pattern turns case-insensitive matching off for itself. A keyword that carries a parameter in its
// token admits exactly the form the library reads back: NEAR:n, REGEX:expression, LINES:n, LINES:n-m,
// LINES:n+ (a plus or minus sign, with or without the last line).
constexpr LanguageText kEnglishTexts[] = {
    {TextId::ListFileNotLoaded, u"Could not load the list file "},
    {TextId::FolderType, u"Folder"},
    {TextId::EmbeddedFile, u"Embedded file"},
    {TextId::PathNotFound, u"The path %s does not exist or is not a folder."},
    {TextId::NearNeedsTwoSides, u"NEAR needs a term on each side."},

    {TextId::KeywordAnd, u"AND"},
    {TextId::KeywordOr, u"OR"},
    {TextId::KeywordNot, u"NOT"},
    {TextId::KeywordNear, u"NEAR"},
    {TextId::KeywordLike, u"LIKE"},
    {TextId::KeywordRegex, u"REGEX"},
    {TextId::KeywordDos, u"DOS"},
    {TextId::KeywordLines, u"LINES"},
    {TextId::KeywordFileList, u"FILELIST"},

    {TextId::PatternAnd, uR"re((?-i)AND)re"},
    {TextId::PatternOr, uR"re((?-i)OR)re"},
    {TextId::PatternNot, uR"re((?-i)NOT)re"},
    {TextId::PatternNear, uR"re((?-i)NEAR(?::\d+)?)re"},
    {TextId::PatternLike, uR"re((?-i)LIKE)re"},
    {TextId::PatternRegex, uR"re((?-i)REGEX(:.+)?)re"},
    {TextId::PatternDos, uR"re((?-i)DOS)re"},
    {TextId::PatternLines, uR"re((?-i)LINES:\d+(?:[-+]\d*)?)re"},
    {TextId::PatternFileList, uR"re((?-i)FILELIST)re"},

    {TextId::TokensLeftOver, u"The expression has a closing parenthesis without an opening one."},
    {TextId::ParenthesisNotClosed, u"The parenthesis at position %d is never closed: %s"},
    {TextId::BadKeywordParameter, u"The keyword %s has a parameter that cannot be used."},
    {TextId::ExpressionTooDeep, u"The expression nests deeper than %d levels."},
    {TextId::FileListNamesItself, u"The file list %s names itself."},
    {TextId::FileListTooDeep, u"File lists nest deeper than %d levels."},

    {TextId::SeverityError, u"Error"},
    {TextId::SeverityNote, u"Note"},
    {TextId::SeverityInformation, u"Information"},

    {TextId::SearchStopped, u"The search was stopped before this file was finished."},
    {TextId::TextNotWritten, u"The text of this file could not be written."},
    {TextId::BinaryFile, u"Reading stopped: the file looks binary."},
    {TextId::SearchFailed, u"This file could not be searched."},
    {TextId::RegisteredReaderFailed, u"The reader registered for this file type failed; another reader was used."},
    {TextId::LinesNoLongerKept, u"The file matched, but no more of its lines could be kept."},
    {TextId::FileListNotResolved, u"The file list could not be read"},
    {TextId::NoTextExtracted, u"No text could be extracted from this document."},
    {TextId::LinesSplit, u"Long lines were cut into pieces to be searched."},
    {TextId::PlainTextReader, u"Plain text"},
    {TextId::SearchedInPart, u"Only part of the file was searched."},
    {TextId::Attachment, u"Attachment"},
    {TextId::LaterReaderUsed, u"The first reader registered for this file type failed; a later one was used."},
};

constexpr bool OrderedById()
{
    for (size_t i = 1; i < std::size(kEnglishTexts); ++i)
        if (kEnglishTexts[i - 1].id >= kEnglishTexts[i].id)
            return false;
    return true;
}
static_assert(OrderedById(), "the texts are looked up by binary search");

}  // namespace

std::span<const LanguageText> EnglishTexts()
{
    return kEnglishTexts;
}

}  // namespace PREFHOLD::detail
