#pragma once
// Compiled path searches: one search path made ready for a folder walk. A path is split into a literal
// root, where the walk starts without matching anything, and a level per folder below it, each matched
// by an expression engine of the path's expression type.
//
// A path that begins with a drive ("C:\", "C:/") or a share ("\\server\share\") is a file-system path:
// its root is in long-path form ("\\?\C:\...", "\\?\UNC\server\share\...") and the paths given to
// MatchPath are expected in that form too. A path that exists as given is taken literally, with no
// levels. Any other path, a relative one included, names a portable device by its friendly name, then
// its folders: "Phone\Card\DCIM\" (slashes work too).
//
// Ownership: made by WORDMILL::CreatePathSearch and owned by the caller. The configuration given to
// SetPath is shared with the engines of the levels.
//
// Threads: one thread at a time; no operation takes a lock. Once set, a search is only read.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/HostServices.h"
#include "wordmill/StatusCodes.h"

// The expression types of search paths: the engine kinds that match a level, and the plain path.
namespace PathExpressionType {
inline constexpr int Boolean = EngineKind::Boolean;
// Every level is the folder's exact name, compared ignoring case; the root is what exists on disk,
// down into a file (an archive, say) when the path goes on below one.
inline constexpr int Plain = EngineKind::PlainText;
inline constexpr int Regex = EngineKind::Regex;
inline constexpr int Dos = EngineKind::DosExpression;
}  // namespace PathExpressionType

// What a search path names; GetPathKind.
namespace PathKind {
inline constexpr int Unset = 0;
inline constexpr int FileSystem = 1;
inline constexpr int PortableDevice = 2;
}  // namespace PathKind

namespace INTERNAL_IFC {

class IContainerPathSearch {
public:
    virtual ~IContainerPathSearch() = default;
    // The literal root: in long-path form for a file-system path, ending with a backslash unless the
    // path exists as given; for a device path the device's friendly name and a backslash.
    virtual CStringW GetRoot() = 0;
    // What the level's engine answers for the text: SEARCH_S_MATCH or S_OK, a negative value when the
    // engine fails. WORDMILL_E_INDEX_OUT_OF_RANGE for a level outside 0 .. levels - 1.
    virtual HRESULT MatchLevel(const CStringW& text, int level) = 0;
    // SEARCH_S_MATCH when the text is the level's own text, ignoring case, else S_OK;
    // WORDMILL_E_INDEX_OUT_OF_RANGE for a level outside 0 .. levels - 1.
    virtual HRESULT MatchLevelText(const CStringW& text, int level) = 0;
    // SEARCH_S_MATCH when the folders of path agree with the search as far as both go, else S_OK. path
    // must begin with the root (ignoring case) and, unless the root ends with a backslash, go on with
    // one or end there. Each folder below the root meets its level: by pattern, or the last folder by
    // exact name unless patternForLastPart. Text after the last backslash (a file name) is not looked
    // at; folders deeper than the last level match. A path that ends above the last level matches
    // unless requireAllLevels.
    virtual HRESULT MatchPath(const CStringW& path, bool patternForLastPart, bool requireAllLevels) = 0;
    // Compiles the path, replacing whatever an earlier call set. expressionType is a PathExpressionType;
    // flags and configuration go to WORDMILL::CreateExpressionEngine for each level (the plain type
    // uses regular expressions with no flags). S_OK; or, after logging: 0x80040607 when the path (for a
    // pattern: its literal root) does not exist down to a folder, 0x80041009 when no portable device has
    // the name, 0x80040621 when the path cannot be put into long-path form, E_FAIL when a special
    // character comes before the first backslash below the root, or the engines' failure.
    virtual HRESULT SetPath(const CStringW& path, int expressionType, ULONG engineFlags,
                            const std::shared_ptr<IConfigDataMgr>& configuration) = 0;
    // True when level is not below the number of levels: a search without levels is beyond level 0.
    virtual bool IsBeyondLastLevel(int level) = 0;
    // The level's text as the path gave it; empty for a level outside 0 .. levels - 1.
    virtual CStringW GetLevelText(int level) = 0;
    // A PathKind.
    virtual int GetPathKind() = 0;
    // For a device path, the device's id (the Windows path of its mount, platform/Devices.h); else empty.
    virtual CStringW GetDeviceId() = 0;
};

}  // namespace INTERNAL_IFC
