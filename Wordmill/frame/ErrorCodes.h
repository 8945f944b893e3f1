#pragma once
// The library's own failure codes, each named once here for every floor that raises or tests it.
// Codes that a host meets from several interfaces are defined in wordmill/StatusCodes.h and named
// here by alias.

#include "platform/WinTypes.h"
#include "wordmill/StatusCodes.h"

// An argument that cannot be used: an empty separator, an invalid line number.
inline constexpr HRESULT kInvalidArgument = MakeHResult(0x80040602);
// A class-library exception reached a boundary.
inline constexpr HRESULT kFrameworkError = MakeHResult(0x80040603);
// A standard-library exception reached a boundary.
inline constexpr HRESULT kStdLibraryError = MakeHResult(0x80040604);
// Anything else reached a boundary.
inline constexpr HRESULT kUnexpectedError = MakeHResult(0x80040605);
// Input that is required is missing, empty or unusable: no stream, no text, text that cannot be
// converted in a code page.
inline constexpr HRESULT kMissingInput = MakeHResult(0x80040608);
// A hash algorithm is unknown, cannot start, or failed to take data or to finish.
inline constexpr HRESULT kHashFailed = MakeHResult(0x8004060d);
// Data that contradicts itself: a read larger than asked, an odd byte count of UTF-16 text, a file
// whose bytes read differ from its size, XML that is not well formed, an unknown list.
inline constexpr HRESULT kInconsistentData = MakeHResult(0x80040612);
// A conversion meta data file that cannot be opened for reading or writing.
inline constexpr HRESULT kMetaFileNotOpened = MakeHResult(0x80040618);
// The running status asked for the work to stop.
inline constexpr HRESULT kOperationCancelled = WORDMILL_E_CANCELLED;
// A path whose root is neither a drive nor a share, or that cannot be normalised.
inline constexpr HRESULT kBadPath = MakeHResult(0x80040621);
// A block of UTF-8 that is not the last converted to nothing.
inline constexpr HRESULT kUtf8ConversionFailed = MakeHResult(0x80041002);
// There is no interpreter to do the work.
inline constexpr HRESULT kNoInterpreter = MakeHResult(0x80041003);
// The registered interpreter of an extension can no longer be used in this process.
inline constexpr HRESULT kRegisteredInterpreterUnavailable = MakeHResult(0x80041005);
// A line-range keyword without a range in its token.
inline constexpr HRESULT kInvalidLineRange = MakeHResult(0x80041004);
// A block of multi-byte text that is not the last converted to nothing.
inline constexpr HRESULT kDbcsConversionFailed = MakeHResult(0x80041006);
// An IFilter component went past one of the bounds that its reading is held to.
inline constexpr HRESULT kIFilterLimitReached = MakeHResult(0x80041007);
// Embedded documents cannot be merged: the converter has no central text object to load them.
inline constexpr HRESULT kNoParentService = MakeHResult(0x8004100A);
// A search path that does not exist, or whose literal root does not exist down to a folder.
inline constexpr HRESULT kPathNotUsable = MakeHResult(0x80040607);
// A search path that the administrator's search-path policy refuses.
inline constexpr HRESULT kPathRefusedByPolicy = MakeHResult(0x80040629);
// No portable device has the name a search path gives.
inline constexpr HRESULT kNoSuchDevice = MakeHResult(0x80041009);
// An index or level outside the range an object holds.
inline constexpr HRESULT kIndexOutOfRange = WORDMILL_E_INDEX_OUT_OF_RANGE;
