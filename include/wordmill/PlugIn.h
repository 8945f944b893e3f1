#pragma once
// The plug-in contract: what a converter or interpreter extension offers, and what the library does
// with it. A plug-in is a COM object of one of three kinds, each with its main interface:
//
//     IExtFileConverter      writes a converted copy of a file
//     IExtDataInterpreter    delivers the text of a file piece by piece (line interpreters)
//     IExtTextConverter      writes the text of a file into a text file
//
// and any of the optional setting interfaces below. The host's configuration record of the plug-in
// says which kind it is and how it is made:
//
//   - from a plug-in library: a module of the application folder ("MyPlugIn.dll" names MyPlugIn.so)
//     that exports NRCreateInstance. The library is loaded once and stays loaded; one library may
//     serve several plug-ins, told apart by the class name of their records;
//   - else from its ProgID, as a class of the registry (platform/Com.h).
//
// Order of calls on one object, once it is made and asked for its main interface:
//   1. IExtInitialize::Initialize; the string it hands out is freed unread.
//   2. When the record comes with the host's settings: SetSearchAttachments, SetStripHtml,
//      SetExtractOptions, SetSetupInfo, SetRegistrationXml, each on the objects that offer it.
//   3. IExtBuildDate::SetBuildDate.
//   A negative result of any of these, or a missing main interface, fails the creation: the plug-in
//   is logged once and not made again for that extension while its registry lives.
//   4. Use. Line interpreter: Open, then GetNextLine (IExtDataInterpreter2's when offered) until it
//      answers anything but S_OK, then Close; the object may be opened again for the next file.
//      Converters: SetObserver when the caller can report progress, then ConvertFile or
//      ConvertToText, then GetMetaFile; a text converter's Cleanup after each use.
//   5. Before the last release: a line interpreter is closed, a text converter cleaned up, and then
//      either is told Uninitialize. Results of these are not looked at.
//
// Ownership: every BSTR the library passes is allocated for the call and freed after it; every BSTR
// a plug-in hands out through an out parameter is freed by the library (SysFreeString), null being
// the empty string. The library holds one reference to the main interface for as long as it uses the
// object and asks for an optional interface just before each use.
//
// Threads: an object is used by one thread at a time, though not always the same one. The observer's
// IsCancelled may be asked from any thread.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include "platform/Com.h"
#include "platform/WinTypes.h"

// Marks the exports of a plug-in library: they are found by name, unmangled.
#define WORDMILL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The export of a plug-in library: a new object of the class that className names (the record's
// class name), its one reference in *object, which is null on entry. A negative result leaves
// *object null; CLASS_E_CLASSNOTAVAILABLE for a class the library does not make.
using NRCreateInstanceFunction = HRESULT (*)(const WCHAR* className, IUnknown** object);
inline constexpr char kCreateInstanceExport[] = "NRCreateInstance";

class IExtFileConverter : public IUnknown {
public:
    // Writes source, converted to format, to destination; a negative result fails the conversion.
    virtual HRESULT ConvertFile(BSTR source, BSTR destination, BSTR format) = 0;
};
DECLARE_INTERFACE_IID(IExtFileConverter,
                      {0x9D36D4B4, 0xBC80, 0x482D, {0xA3, 0x72, 0x23, 0x6B, 0x96, 0xA7, 0x6C, 0xE5}});

class IExtDataInterpreter : public IUnknown {
public:
    // A negative result is the caller's failure, and the object is not open.
    virtual HRESULT Open(BSTR path) = 0;
    virtual HRESULT Close() = 0;
    // S_OK: *text holds one piece of a line and *lineNumber its number; consecutive pieces with the
    // same number make one line. Any other result (S_FALSE too) ends the text, and *text is not used.
    virtual HRESULT GetNextLine(BSTR* text, LONG* lineNumber) = 0;
};
DECLARE_INTERFACE_IID(IExtDataInterpreter,
                      {0xCE3D7A69, 0x50B7, 0x4434, {0x8E, 0xC6, 0xAD, 0x74, 0x80, 0x5D, 0xBD, 0x79}});

// Pieces with a second line number (a page's, a message's), used in place of
// IExtDataInterpreter::GetNextLine when offered.
class IExtDataInterpreter2 : public IUnknown {
public:
    // As IExtDataInterpreter::GetNextLine; an *altLineNumber of 0 or more becomes the line's second
    // number, -1 means none.
    virtual HRESULT GetNextLine(BSTR* text, LONG* altLineNumber, LONG* lineNumber) = 0;
};
DECLARE_INTERFACE_IID(IExtDataInterpreter2,
                      {0x41E776E0, 0xA930, 0x4BE3, {0x90, 0x83, 0xF0, 0x95, 0x8B, 0x05, 0x54, 0x8A}});

class IExtTextConverter : public IUnknown {
public:
    // Writes the text of source into textFile, a new file that the library owns and deletes; a
    // negative result fails the conversion.
    virtual HRESULT ConvertToText(BSTR source, BSTR textFile) = 0;
};
DECLARE_INTERFACE_IID(IExtTextConverter,
                      {0x0B9714B6, 0x6840, 0x4C32, {0x93, 0xD0, 0x13, 0x5B, 0xCE, 0x27, 0x88, 0x52}});

class IExtInitialize : public IUnknown {
public:
    // *out (may stay null) is freed unread.
    virtual HRESULT Initialize(BSTR* out) = 0;
    virtual HRESULT Uninitialize() = 0;
};
DECLARE_INTERFACE_IID(IExtInitialize, {0x5A2D4F2E, 0x70A7, 0x4DAD, {0x9D, 0x98, 0x10, 0x5F, 0xD0, 0x8A, 0xA1, 0xB9}});

// The host's setting "Options"/"SearchEmailAttachments".
class IExtAttachmentSetting : public IUnknown {
public:
    virtual HRESULT SetSearchAttachments(VARIANT_BOOL search) = 0;
};
DECLARE_INTERFACE_IID(IExtAttachmentSetting,
                      {0x7A8D4BA2, 0x4742, 0x47E1, {0xB6, 0x44, 0x8A, 0x70, 0x41, 0x0A, 0xDC, 0x5C}});

// The host's setting "Options"/"EmailStripHTML".
class IExtStripHtmlSetting : public IUnknown {
public:
    virtual HRESULT SetStripHtml(VARIANT_BOOL strip) = 0;
};
DECLARE_INTERFACE_IID(IExtStripHtmlSetting,
                      {0x67DE19A8, 0xC341, 0x4C07, {0xBD, 0xE7, 0xE4, 0xF9, 0x24, 0x5A, 0xFE, 0x02}});

// The bits of IExtExtractOptions::SetExtractOptions, each a setting of the host's section "Options".
inline constexpr DWORD kExtractOcrPdfWithText = 0x02;        // "OCRPDFWithText", default false
inline constexpr DWORD kExtractAddMsgBodyAttach = 0x04;      // "AddMsgBodyAttach", default false
inline constexpr DWORD kExtractEmbeddedObjects = 0x08;       // "ExtractEmbeddedObjects", default true
inline constexpr DWORD kExtractSearchTrackedChanges = 0x10;  // "SearchTrackedChanges", default true
inline constexpr DWORD kExtractLegacyMethod = 0x20;          // "ExtractLegacyMethod" + extension, default false
inline constexpr DWORD kExtractIncParentMsgName = 0x40;      // "IncParentMsgName", default false

class IExtExtractOptions : public IUnknown {
public:
    virtual HRESULT SetExtractOptions(DWORD bits) = 0;
};
DECLARE_INTERFACE_IID(IExtExtractOptions,
                      {0x94C0D511, 0x43CE, 0x4E52, {0xA9, 0x78, 0x64, 0xA5, 0xB6, 0xD6, 0xC1, 0x27}});

// The record's set-up text.
class IExtSetupInfo : public IUnknown {
public:
    virtual HRESULT SetSetupInfo(BSTR info) = 0;
};
DECLARE_INTERFACE_IID(IExtSetupInfo, {0x3433B3C7, 0xBD7F, 0x4FF3, {0x8A, 0x55, 0xA0, 0xFB, 0xF9, 0x52, 0x41, 0x2F}});

// The whole configuration record as an XML document.
class IExtRegistrationXml : public IUnknown {
public:
    virtual HRESULT SetRegistrationXml(BSTR xml) = 0;
};
DECLARE_INTERFACE_IID(IExtRegistrationXml,
                      {0x01BFA78D, 0xE298, 0x4F9B, {0x9E, 0x38, 0x5E, 0x80, 0xEC, 0x0D, 0xB9, 0x57}});

// The library's build date as an automation date.
class IExtBuildDate : public IUnknown {
public:
    virtual HRESULT SetBuildDate(DATE date) = 0;
};
DECLARE_INTERFACE_IID(IExtBuildDate, {0x34574D87, 0xF88E, 0x4395, {0x94, 0xBA, 0x0D, 0xF0, 0x0C, 0xB5, 0x7A, 0x74}});

// Progress and cancellation of one conversion, handed to a converter through IExtProgressObserver.
// Valid until the conversion call returns; a plug-in that keeps it longer takes a reference and
// calls it no more after that return.
class IExtProgress : public IUnknown {
public:
    // *cancelled: VARIANT_TRUE when the caller wants the work to stop. A converter that stops
    // returns a negative result.
    virtual HRESULT IsCancelled(VARIANT_BOOL* cancelled) = 0;
    // The five values and the status are the host's and are passed to it unchanged.
    virtual HRESULT SetProgress(LONG a, LONG b, LONG c, LONG d, LONG e) = 0;
    virtual HRESULT SetStatus(LONG status) = 0;
};
DECLARE_INTERFACE_IID(IExtProgress, {0xFD7F9B06, 0x2C94, 0x423E, {0xB4, 0x52, 0xFC, 0xDC, 0xA2, 0x16, 0xCD, 0xA2}});

class IExtProgressObserver : public IUnknown {
public:
    // observer offers IExtProgress. A negative result fails the conversion.
    virtual HRESULT SetObserver(IUnknown* observer) = 0;
};
DECLARE_INTERFACE_IID(IExtProgressObserver,
                      {0x0FD6CAAA, 0x4081, 0x41DC, {0x93, 0x0B, 0x68, 0xF0, 0xC3, 0x15, 0x6C, 0x1A}});

// The conversion meta data file that the last conversion wrote.
class IExtMetaFile : public IUnknown {
public:
    // Used only on success with the path of a file that exists.
    virtual HRESULT GetMetaFile(BSTR* path) = 0;
};
DECLARE_INTERFACE_IID(IExtMetaFile, {0x7DB7C703, 0xB83D, 0x484C, {0xAC, 0xBD, 0x87, 0x9E, 0x3E, 0xCE, 0xDB, 0xC1}});

// Drops what the last conversion left behind.
class IExtCleanup : public IUnknown {
public:
    virtual HRESULT Cleanup() = 0;
};
DECLARE_INTERFACE_IID(IExtCleanup, {0x65F3C17F, 0x72C4, 0x4DFE, {0xAF, 0x69, 0x82, 0x20, 0xEC, 0xC8, 0x91, 0xF4}});
