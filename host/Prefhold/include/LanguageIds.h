#pragma once
// The ids of the texts that the library fetches from the host's language resource
// (RES::ILanguageMgr::GetString), and of the keywords' recognition patterns
// (RES::ILanguage::GetKeywordPattern, and GetString under the same ids). Where a text is used as a
// format, its arguments are named here.

#include "platform/WinTypes.h"

namespace TextId {

inline constexpr UINT ListFileNotLoaded = 32;  // followed at once by the list file's reference
inline constexpr UINT FolderType = 34;         // the type column's text for a folder
inline constexpr UINT EmbeddedFile = 173;      // label of an embedded file, followed by ": " and its name
inline constexpr UINT PathNotFound = 353;      // format: %s the path
inline constexpr UINT NearNeedsTwoSides = 354;

// The keywords as they are shown and as the library writes them into expressions it builds.
inline constexpr UINT KeywordAnd = 420;
inline constexpr UINT KeywordOr = 421;
inline constexpr UINT KeywordNot = 422;
inline constexpr UINT KeywordNear = 423;
inline constexpr UINT KeywordLike = 424;
inline constexpr UINT KeywordRegex = 425;
inline constexpr UINT KeywordDos = 426;
inline constexpr UINT KeywordLines = 427;
inline constexpr UINT KeywordFileList = 428;

// The keywords' recognition patterns: regular expressions that match a whole token.
inline constexpr UINT PatternAnd = 430;
inline constexpr UINT PatternOr = 431;
inline constexpr UINT PatternNot = 432;  // also used inside larger patterns: it has no group of its own
inline constexpr UINT PatternNear = 433;
inline constexpr UINT PatternLike = 434;
inline constexpr UINT PatternRegex = 435;  // group 1: the expression after the keyword, with its colon
inline constexpr UINT PatternDos = 436;
inline constexpr UINT PatternLines = 437;
inline constexpr UINT PatternFileList = 438;

inline constexpr UINT TokensLeftOver = 473;
inline constexpr UINT ParenthesisNotClosed = 474;  // format: %d the position, then %s an excerpt
inline constexpr UINT BadKeywordParameter = 475;   // format: %s the keyword token
inline constexpr UINT ExpressionTooDeep = 476;     // format: %d the most levels
inline constexpr UINT FileListNamesItself = 477;   // format: %s the list as written
inline constexpr UINT FileListTooDeep = 478;       // format: %d the most levels

inline constexpr UINT SeverityError = 487;
inline constexpr UINT SeverityNote = 488;
inline constexpr UINT SeverityInformation = 641;

// Notifications of an item whose contents were read in part or not at all.
inline constexpr UINT SearchStopped = 723;
inline constexpr UINT TextNotWritten = 729;
inline constexpr UINT BinaryFile = 730;
inline constexpr UINT SearchFailed = 732;
inline constexpr UINT RegisteredReaderFailed = 733;
inline constexpr UINT LinesNoLongerKept = 755;
inline constexpr UINT FileListNotResolved = 756;  // followed by ": " and the reason
inline constexpr UINT NoTextExtracted = 791;
inline constexpr UINT LinesSplit = 801;
inline constexpr UINT PlainTextReader = 823;  // the description of the built-in file readers
inline constexpr UINT SearchedInPart = 911;   // the details of SearchStopped
inline constexpr UINT Attachment = 1071;      // label of an attachment's text
inline constexpr UINT LaterReaderUsed = 1074;

}  // namespace TextId
