#pragma once
// Streams and persistence between COM objects: the parts of ISequentialStream, IStream, IPersistStream
// and IPersistFile that a document component is loaded through, in their own order, and the read
// stream over a file that SHCreateStreamOnFileEx makes.
//
// Threads: a stream serves one thread at a time; its reference count may be changed from any thread.

#include "platform/Com.h"
#include "platform/WinTypes.h"

// Modes of SHCreateStreamOnFileEx and IPersistFile::Load.
inline constexpr DWORD STGM_READ = 0x0;
inline constexpr DWORD STGM_WRITE = 0x1;
inline constexpr DWORD STGM_READWRITE = 0x2;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr DWORD STGM_SHARE_DENY_READ = 0x30;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x40;
inline constexpr DWORD STGM_CREATE = 0x1000;

// Origins of IStream::Seek.
inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHResult(0x80030005);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResult(0x80030001);
inline constexpr HRESULT STG_E_INVALIDFLAG = MakeHResult(0x800300FF);

using LPCOLESTR = const WCHAR*;

class ISequentialStream : public IUnknown {
public:
    // Up to size bytes: S_OK when all of them came, S_FALSE when the stream ended first. *read (may
    // be null) receives the count.
    virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;
};
DECLARE_INTERFACE_IID(ISequentialStream,
                      {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}});

class IStream : public ISequentialStream {
public:
    // origin: STREAM_SEEK_SET, _CUR or _END. *position (may be null) receives the new position.
    virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;
};
DECLARE_INTERFACE_IID(IStream, {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}});

// An object that loads itself from a stream.
class IPersistStream : public IUnknown {
public:
    // The stream is borrowed for the call; an object that keeps it takes a reference.
    virtual HRESULT Load(IStream* stream) = 0;
};
DECLARE_INTERFACE_IID(IPersistStream, {0x00000109, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}});

// An object that loads itself from a file named by its Windows path.
class IPersistFile : public IUnknown {
public:
    // mode: STGM_READ with one of the sharing modes.
    virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;
};
DECLARE_INTERFACE_IID(IPersistFile, {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}});

// A stream that reads an existing file, shared as mode says (STGM_READ with STGM_SHARE_DENY_WRITE,
// _DENY_NONE, _DENY_READ or _EXCLUSIVE; a sharing mode of 0 shares reading and writing). Streams that
// write or create files are not offered: STG_E_INVALIDFLAG for such a mode or create, E_INVALIDARG
// for a template, E_POINTER for a null path or out. The file's failure otherwise, as the HRESULT of
// its Windows error. attributes are not used.
HRESULT SHCreateStreamOnFileEx(LPCWSTR file, DWORD mode, DWORD attributes, BOOL create, IStream* templ, IStream** out);
