#pragma once
// Document filters (IFilter): components that hand out a document's text in chunks. This is the part
// of the interface that text is read through, in its own order; a filter is loaded with
// IPersistStream or IPersistFile (ComStream.h) before Init.
//
// Threads: a filter serves one thread at a time.

#include "platform/Com.h"
#include "platform/WinTypes.h"

using LCID = DWORD;
using PROPID = ULONG;

struct PROPSPEC {
    ULONG ulKind;
    union {
        PROPID propid;
        WCHAR* lpwstr;
    };
};

struct FULLPROPSPEC {
    GUID guidPropSet;
    PROPSPEC psProperty;
};

// What ends before a chunk.
enum CHUNK_BREAKTYPE : int {
    CHUNK_NO_BREAK = 0,
    CHUNK_EOW = 1,  // word
    CHUNK_EOS = 2,  // sentence
    CHUNK_EOP = 3,  // paragraph
    CHUNK_EOC = 4,  // chapter
};

enum CHUNKSTATE : int {
    CHUNK_TEXT = 0x1,
    CHUNK_VALUE = 0x2,
    CHUNK_FILTER_OWNED_VALUE = 0x4,
};

struct STAT_CHUNK {
    ULONG idChunk;
    CHUNK_BREAKTYPE breakType;
    CHUNKSTATE flags;
    LCID locale;
    FULLPROPSPEC attribute;
    ULONG idChunkSource;
    ULONG cwcStartSource;
    ULONG cwcLenSource;
};

// Flags of IFilter::Init.
inline constexpr ULONG IFILTER_INIT_CANON_PARAGRAPHS = 0x1;
inline constexpr ULONG IFILTER_INIT_HARD_LINE_BREAKS = 0x2;
inline constexpr ULONG IFILTER_INIT_APPLY_INDEX_ATTRIBUTES = 0x10;

// The filters' own codes lie between FILTER_E_END_OF_CHUNKS and kLastFilterCode.
inline constexpr HRESULT FILTER_E_END_OF_CHUNKS = MakeHResult(0x80041700);
inline constexpr HRESULT FILTER_E_NO_MORE_TEXT = MakeHResult(0x80041701);
inline constexpr HRESULT FILTER_E_ACCESS = MakeHResult(0x80041703);
inline constexpr HRESULT FILTER_E_PASSWORD = MakeHResult(0x8004170B);
inline constexpr HRESULT FILTER_E_UNKNOWNFORMAT = MakeHResult(0x8004170C);
inline constexpr HRESULT FILTER_S_LAST_TEXT = MakeHResult(0x00041709);
inline constexpr HRESULT kLastFilterCode = MakeHResult(0x8004170F);

class IFilter : public IUnknown {
public:
    // Starts the document over. attributes (count entries) may be null; *flags receives the filter's
    // IFILTER_FLAGS.
    virtual HRESULT Init(ULONG initFlags, ULONG count, const FULLPROPSPEC* attributes, ULONG* flags) = 0;
    // The next chunk; FILTER_E_END_OF_CHUNKS after the last.
    virtual HRESULT GetChunk(STAT_CHUNK* chunk) = 0;
    // Up to *count characters of the current text chunk into buffer, *count set to those given;
    // FILTER_E_NO_MORE_TEXT when the chunk has none left.
    virtual HRESULT GetText(ULONG* count, WCHAR* buffer) = 0;
};
DECLARE_INTERFACE_IID(IFilter, {0x89BCB740, 0x6119, 0x101A, {0xBC, 0xB7, 0x00, 0xDD, 0x01, 0x06, 0x55, 0xAF}});
