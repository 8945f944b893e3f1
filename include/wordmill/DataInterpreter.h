#pragma once
// The data interpreter interfaces: how every source of text (a file, a stream, a text in memory) is
// opened, read as numbered lines, closed and described.
//
// Ownership: interpreters, readers, descriptions and factories travel as std::shared_ptr; whoever
// holds one keeps the object alive. Raw interface pointers handed to an interpreter (progress,
// running status, parent service, a COM stream) are borrowed for the interpreter's life and never
// released by it. The optional sides (IDataInterpreter2 ... IDataInterpreterStream) are reached by
// a dynamic cast of the IDataInterpreter pointer; a caller that finds no side does without it.
//
// Threads: an interpreter or reader serves one thread at a time. Descriptions are immutable and may
// be read from any thread.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct IStream;

namespace INTERNAL_IFC {

class ISearchLine;
class IRunningStatus;
class IWorkProgress;
class ITempFile;
class IDataInterpreterParentService;
class IExtensionStatus;

// Success: no line was delivered by GetNextLine and none will follow (the line's text is empty); from
// IDataInterpreterReader::Read, the data of this call is the last.
inline constexpr HRESULT SEARCH_S_END_OF_INPUT = MakeHResult(0x00040401);

// The values of IDataInterpreterInfo::GetType.
inline constexpr int kInterpreterPlugIn = 0;           // plug-in of none of the three registered kinds
inline constexpr int kInterpreterTextInterpreter = 1;  // plug-in registered as "textinterpreter"
inline constexpr int kInterpreterTextConverter = 2;    // plug-in registered as "textconverter"
inline constexpr int kInterpreterDefaultPlugIn = 3;    // plug-in registered as "defaultinterpreter"
inline constexpr int kInterpreterIFilter = 4;
inline constexpr int kInterpreterTextInMemory = 5;
inline constexpr int kInterpreterFileHash = 6;
inline constexpr int kInterpreterFileReader = 7;  // the plain-text file readers

// The values of IDataInterpreterReader::GetCodePage.
inline constexpr int kReaderDeliversWide = -1;   // UTF-16 units
inline constexpr int kReaderDeliversNarrow = 0;  // bytes of the ANSI code page

// Origins of IDataInterpreterReader::Seek and SeekChars.
inline constexpr int kSeekFromStart = 0;
inline constexpr int kSeekFromCurrent = 1;
inline constexpr int kSeekFromEnd = 2;

// The description of an interpreter, plug-in or IFilter.
class IDataInterpreterInfo {
public:
    virtual ~IDataInterpreterInfo() = default;
    virtual CStringA GetName() = 0;
    virtual int GetVersion() = 0;
    virtual int GetType() = 0;
    virtual CStringW GetDescription() = 0;
    // True only for registered plug-ins that may use the host's converted-text cache.
    virtual bool GetRegistrationFlag() = 0;
    virtual std::u16string GetUniqueId() = 0;
};

class IDataInterpreter {
public:
    virtual ~IDataInterpreter() = default;
    // Prepares to deliver lines from the start of the source.
    virtual HRESULT Open(const CStringW& path) = 0;
    virtual HRESULT Close() = 0;
    // Fills the caller's line (its text and line number); SEARCH_S_END_OF_INPUT when none is left, on
    // every later call too.
    virtual HRESULT GetNextLine(const std::shared_ptr<ISearchLine>& line) = 0;
    // True: the caller gathers the whole text delivered.
    virtual bool ShouldKeepText() = 0;
    // True: the caller reads every line rather than stopping at the first match.
    virtual bool ShouldReadAllLines() = 0;
    // May be empty.
    virtual std::shared_ptr<IDataInterpreterInfo> GetInfo() = 0;
};

// Progress and cancellation. Set before Open.
class IDataInterpreter2 {
public:
    virtual ~IDataInterpreter2() = default;
    virtual void SetRunningStatus(IRunningStatus* status) = 0;
    virtual void SetWorkProgress(IWorkProgress* progress) = 0;
};

// The binary-file check.
class IDataInterpreter3 {
public:
    virtual ~IDataInterpreter3() = default;
    // Returns whether the check is on afterwards: it stays off over a reader that cannot support it.
    virtual bool EnableBinaryCheck(bool on) = 0;
    virtual bool IsBinary() = 0;
};

// Interpreters that extract text from a document format.
class IDataInterpreter4 {
public:
    virtual ~IDataInterpreter4() = default;
    virtual bool IsTextExtractor() = 0;
};

// Access to the central text object, for converters that load the text of embedded files.
class IDataInterpreter5 {
public:
    virtual ~IDataInterpreter5() = default;
    // S_FALSE from a wrapper whose inner interpreter lacks this side.
    virtual HRESULT SetParentService(IDataInterpreterParentService* service) = 0;
};

// The files a conversion produced. Both answer S_FALSE and leave *out alone when there is no such file.
class IDataInterpreterMeta {
public:
    virtual ~IDataInterpreterMeta() = default;
    virtual HRESULT GetTextFile(std::shared_ptr<ITempFile>* out) = 0;
    virtual HRESULT GetMetaFile(std::shared_ptr<ITempFile>* out) = 0;
};

// Input from a COM stream in place of a path.
class IDataInterpreterStream {
public:
    virtual ~IDataInterpreterStream() = default;
    virtual HRESULT OpenStream(IStream* stream) = 0;
};

// A character source of the core line interpreter. Positions and sizes are 64-bit: bytes of the source
// for the file readers, characters for the string readers. A character is a byte for a reader that
// delivers narrow text, a 16-bit unit for one that delivers UTF-16.
class IDataInterpreterReader {
public:
    virtual ~IDataInterpreterReader() = default;
    // Up to byteCount bytes of whole characters; S_OK, or SEARCH_S_END_OF_INPUT when this is the last
    // data. *bytesRead is left alone on failure.
    virtual HRESULT Read(void* buffer, int byteCount, int* bytesRead) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT Seek(std::int64_t offset, int origin) = 0;
    // As Seek, counted in characters of the delivered text where the reader can count them.
    virtual HRESULT SeekChars(std::int64_t count, int origin) = 0;
    virtual std::int64_t GetPosition() = 0;
    // 0 when the size cannot be told.
    virtual std::int64_t GetSize() = 0;
    virtual bool SupportsBinaryCheck() = 0;
    // kReaderDeliversWide or kReaderDeliversNarrow.
    virtual int GetCodePage() = 0;
    virtual std::shared_ptr<IDataInterpreterInfo> GetInfo() = 0;
};

// The in-memory side of the string readers.
class IDataInterpreterReaderString {
public:
    virtual ~IDataInterpreterReaderString() = default;
    // Replaces the text; the position stays.
    virtual void SetString(const CStringW& text) = 0;
    virtual CStringW GetString() = 0;
};

// A place in a source to resume at; supplied by the host.
class IRestorePoint {
public:
    virtual ~IRestorePoint() = default;
    // From the start of the source.
    virtual std::int64_t GetReaderPosition() = 0;
    virtual int GetBufferPosition() = 0;
    virtual int GetLineNumber() = 0;
};

// The reader side of the core line interpreter.
class ICoreDataInterpreter {
public:
    virtual ~ICoreDataInterpreter() = default;
    virtual void SetReader(const std::shared_ptr<IDataInterpreterReader>& reader) = 0;
    virtual std::shared_ptr<IDataInterpreterReader> GetReader() = 0;
    // Seeks the reader back to the point and resumes from there.
    virtual HRESULT GotoRestorePoint(const std::shared_ptr<IRestorePoint>& point) = 0;
};

// Serves the interpreters registered per file extension (plug-ins, IFilter components).
class IInterpreterFactory {
public:
    virtual ~IInterpreterFactory() = default;
    // Empty when nothing is registered for the path's extension.
    virtual std::shared_ptr<IDataInterpreterInfo> GetInfo(const CStringW& path) = 0;
    // *out stays empty when nothing is registered.
    virtual HRESULT CreateInterpreter(const CStringW& path, std::shared_ptr<IDataInterpreter>* out) = 0;
    // The lower-case extension; empty when nothing is registered.
    virtual std::shared_ptr<IExtensionStatus> GetExtensionStatus(const CStringW& extension) = 0;
};

// The reuse test of an interpreter that a plug-in factory keeps.
class ICacheableObject {
public:
    virtual ~ICacheableObject() = default;
    virtual bool CanReuse() = 0;
};

}  // namespace INTERNAL_IFC
