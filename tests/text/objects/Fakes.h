/*
 * Tests set public fields on these objects to choose their answers, run the code under test, then
 * read back the counters and recorded arguments. Interpreter replays its lines from Open on, and
 * Source hands out that same object on creation, so a test that keeps its own pointer sees what
 * was done to it. Item leads to a CacheEntry that collects stored files, while Stream gathers
 * UTF-16 text. The fields are plain and unlocked, so they suit use from one thread.
 */
#pragma once
// Small stand-ins for what the text object meets: an interpreter that delivers a script of lines and
// records what it is told, a source of registered interpreters, the host's item, its cache and a
// byte stream that keeps what is written; and the configuration and the reading the tests share.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Spoolkit.h"
#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "Wordmill/interpret/text/DataTranslator.h"
#include "Wordmill/interpret/text/RegisteredInterpreterFactory.h"
#include "Wordmill/linelist/SearchLine.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/ContainerItemCache.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/ExtensionRegistration.h"
#include "wordmill/ItemCache.h"
#include "wordmill/Progress.h"
#include "wordmill/SearchLine.h"
#include "wordmill/Stream.h"

namespace fakes {

// Longer lines than the tests write.
inline constexpr int kMaxLineLength = 20000;

// The default translation; cores shared between interpreters when asked.
inline std::shared_ptr<CDataInterpreterConfig> Config(bool shareCores = false)
{
    return std::make_shared<CDataInterpreterConfig>(kDefaultTranslationOptions, false, kMaxLineLength, true, shareCores,
                                                    ItemCacheMaker());
}

// The texts of the lines the interpreter gives for the path, from Open to Close.
inline std::vector<std::u16string> ReadTexts(INTERNAL_IFC::IDataInterpreter& interpreter, const CStringW& path = u"")
{
    std::vector<std::u16string> texts;
    // Any success code will do here. A failure is reported, but EXPECT does not leave the
    // function, so reading and closing still take place.
    EXPECT_GE(interpreter.Open(path), 0);
    const auto line = std::make_shared<CSearchLine>(false);
    while (true) {
        // One line object serves all the reads, so it is reset before each of them; its text is
        // copied into the result before the next round.
        line->Reset();
        // Anything but S_OK ends the loop, so the end of the input and a failure look the same to
        // the caller, and a line that comes with such a result is not collected.
        if (interpreter.GetNextLine(line) != S_OK)
            break;
        texts.push_back(line->TextRecord().GetWideText().str());
    }
    interpreter.Close();
    return texts;
}

// One line of the script. The numbers need not follow each other or even be valid: tests write 1,
// 2, 5 or a negative number to see how the reader of the lines copes.
struct Line {
    int number;
    std::u16string text;
};

class Interpreter final : public INTERNAL_IFC::IDataInterpreter,
                          public INTERNAL_IFC::IDataInterpreter2,
                          public INTERNAL_IFC::IDataInterpreter3,
                          public INTERNAL_IFC::IDataInterpreter4,
                          public INTERNAL_IFC::IDataInterpreter5,
                          public INTERNAL_IFC::IDataInterpreterMeta {
public:
    explicit Interpreter(std::vector<Line> lines) : lines_(std::move(lines)) {}

    HRESULT Open(const CStringW&) override
    {
        // The call is counted and the script rewound even when openResult is a failure. Because of
        // the rewind one object can be read again from its first line.
        ++opens;
        next_ = 0;
        return openResult;
    }
    HRESULT Close() override
    {
        ++closes;
        return S_OK;
    }
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        // At the end the line gets lastLineNumber, 0 unless a test changes it, and its text is
        // left alone. The position stays put, so further calls give the same answer until the next
        // Open.
        if (next_ >= lines_.size()) {
            line->SetLineNumber(lastLineNumber);
            return INTERNAL_IFC::SEARCH_S_END_OF_INPUT;
        }
        // The position moves on before the line is filled, so by the time the caller asks IsBinary
        // this line counts as delivered.
        const Line& next = lines_[next_++];
        line->TextRecord().SetWideText(std::u16string_view(next.text));
        line->SetLineNumber(next.number);
        return S_OK;
    }
    bool ShouldKeepText() override { return false; }
    bool ShouldReadAllLines() override { return false; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return info; }
    void SetRunningStatus(INTERNAL_IFC::IRunningStatus* s) override { status = s; }
    void SetWorkProgress(INTERNAL_IFC::IWorkProgress* p) override { progress = p; }
    // An assignment, not a comparison: the request is recorded and returned as the answer.
    bool EnableBinaryCheck(bool on) override { return binaryCheck = on; }
    // Binary once this many lines were delivered (never when negative).
    bool IsBinary() override { return binaryAfter >= 0 && static_cast<int>(next_) >= binaryAfter; }
    bool IsTextExtractor() override { return textExtractor; }
    HRESULT SetParentService(INTERNAL_IFC::IDataInterpreterParentService* service) override
    {
        parent = service;
        return S_OK;
    }
    HRESULT GetTextFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* out) override
    {
        // Without a file the out pointer is left as it was. S_FALSE passes a SUCCEEDED check, so a
        // caller has to compare with S_OK or look at the pointer.
        if (!textFile)
            return S_FALSE;
        *out = textFile;
        return S_OK;
    }
    HRESULT GetMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>* out) override
    {
        if (!metaFile)
            return S_FALSE;
        *out = metaFile;
        return S_OK;
    }

    HRESULT openResult = S_OK;
    int lastLineNumber = 0;
    // With 2, IsBinary is false after the first line and true after the second; with 0 it is true
    // before anything is read.
    int binaryAfter = -1;
    bool textExtractor = false;
    bool binaryCheck = false;
    int opens = 0;
    int closes = 0;
    // The three pointers below are borrowed. They hold whatever was set last, so a test can check
    // that a load has set them back to null.
    INTERNAL_IFC::IRunningStatus* status = nullptr;
    INTERNAL_IFC::IWorkProgress* progress = nullptr;
    INTERNAL_IFC::IDataInterpreterParentService* parent = nullptr;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info;
    std::shared_ptr<INTERNAL_IFC::ITempFile> textFile;
    std::shared_ptr<INTERNAL_IFC::ITempFile> metaFile;

private:
    std::vector<Line> lines_;
    // Index of the next line to deliver, and thereby the number of lines delivered since the last
    // Open.
    size_t next_ = 0;
};

// The two answers can be switched independently and start as true, so a listed extension is usable
// until a test says otherwise.
class ExtensionStatus final : public INTERNAL_IFC::IExtensionStatus {
public:
    bool IsAvailable() override { return available; }
    bool IsEnabled() override { return enabled; }
    bool available = true;
    bool enabled = true;
};

// Serves the extensions it lists with whatever interpreter is set (none when empty).
class Source final : public IRegisteredInterpreterFactory {
public:
    // The info is built once and shared by all calls of GetInfo, so tests can compare it by
    // pointer.
    explicit Source(std::set<std::u16string> extensions, bool registrationFlag = false)
        : info(std::make_shared<CDataInterpreterInfo>(CStringA("fake"), 1, registrationFlag, CStringW(u"fake"),
                                                      INTERNAL_IFC::kInterpreterTextInterpreter)),
          extensions_(std::move(extensions))
    {
    }

    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo(const CStringW& path) override
    {
        // The path is only recorded; the answer depends neither on it nor on the listed
        // extensions.
        infoPaths.push_back(path.str());
        return info;
    }
    HRESULT CreateInterpreter(const CStringW&, std::shared_ptr<INTERNAL_IFC::IDataInterpreter>* out) override
    {
        // No new object is made: two creations give the same interpreter, with one script position
        // and one set of counters. The result is S_OK even when the interpreter is null.
        ++creates;
        *out = interpreter;
        return S_OK;
    }
    std::shared_ptr<INTERNAL_IFC::IExtensionStatus> GetExtensionStatus(const CStringW& extension) override
    {
        // The match is exact, with no folding of case: when "fake" is listed, "FAKE" gets null.
        return extensions_.count(extension.str()) ? status : nullptr;
    }
    HRESULT Register(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>&) override
    {
        // The data is ignored, so a registration does not add to the extensions served.
        ++registrations;
        return S_OK;
    }
    bool HasExtension(const CStringW& extension) override
    {
        // Recorded before the lookup, so keys that are not found appear too, in the order they
        // were asked.
        askedKeys.push_back(extension.str());
        return extensions_.count(extension.str()) > 0;
    }

    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreter> interpreter;
    // One status stands for all the listed extensions, so a change to it holds for each of them.
    std::shared_ptr<ExtensionStatus> status = std::make_shared<ExtensionStatus>();
    std::vector<std::u16string> askedKeys;
    std::vector<std::u16string> infoPaths;
    int creates = 0;
    int registrations = 0;

private:
    std::set<std::u16string> extensions_;
};

// Keeps the files with their kinds in order of arrival, so a test can check both what was stored
// and which came first. The shared pointers keep the files alive as long as the entry.
class CacheEntry final : public INTERNAL_IFC::IContainerItemCacheEntry {
public:
    HRESULT StoreFile(int kind, const std::shared_ptr<INTERNAL_IFC::ITempFile>& file) override
    {
        stored.push_back({kind, file});
        return S_OK;
    }
    HRESULT GetFile(int kind, std::shared_ptr<INTERNAL_IFC::ITempFile>*) override
    {
        // Only the kind is recorded. The out pointer is not set even when getFileResult is S_OK,
        // so this serves to check the result code and not the file.
        askedKinds.push_back(kind);
        return getFileResult;
    }
    std::vector<std::pair<int, std::shared_ptr<INTERNAL_IFC::ITempFile>>> stored;
    std::vector<int> askedKinds;
    HRESULT getFileResult = S_OK;
};

// An item with attributes and, when given an entry, the cache view.
class Item final : public INTERNAL_IFC::IContainerItem,
                   public INTERNAL_IFC::IContainerItemAttributes,
                   public INTERNAL_IFC::IContainerItemCache {
public:
    std::int64_t GetTotal64() override { return 0; }
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent() override { return nullptr; }
    void GetName(CStringW* name) override { *name = u"item.txt"; }
    std::int64_t GetSize() override { return 0; }
    FILETIME GetModifiedTime() override { return {}; }
    FILETIME GetCreatedTime() override { return {}; }
    FILETIME GetLastAccessTime() override { return {}; }
    bool IsFolder() override { return folder; }
    int GetKind() override { return 0; }
    void GetDisplayName(CStringW* name) override
    {
        // Counted so that a test can tell a name that was kept from one that is asked for again.
        ++displayNameAsked;
        *name = u"Item on display";
    }
    void GetLocationSuffix(CStringW* suffix) override { suffix->Empty(); }
    std::shared_ptr<INTERNAL_IFC::IContainerItemCacheEntry> GetEntry() override { return entry; }

    bool folder = false;
    int displayNameAsked = 0;
    std::shared_ptr<CacheEntry> entry;
};

// An item that offers no further view.
class BareItem final : public INTERNAL_IFC::IContainerItem {
public:
    std::int64_t GetTotal64() override { return 0; }
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent() override { return nullptr; }
};

// Carries a path and nothing else: no file is created or deleted, so the path may name one that
// does not exist.
class TempFile final : public INTERNAL_IFC::ITempFile {
public:
    explicit TempFile(std::u16string path) : path_(std::move(path)) {}
    std::u16string GetPath() override { return path_; }
    void KeepFile() override {}

private:
    std::u16string path_;
};

class Stream final : public INTERNAL_IFC::IQKStream {
public:
    HRESULT Write(const void* data, int bytes, int* written) override
    {
        // A refused write returns before anything changes: neither the counter, the text nor the
        // caller's written count is touched.
        if (FAILED(writeResult))
            return writeResult;
        ++writes;
        // The size comes in bytes while the text is kept in UTF-16 units, so 8 bytes append 4
        // units. A write of zero bytes still counts as a write.
        if (bytes > 0)
            text.append(static_cast<const char16_t*>(data), static_cast<size_t>(bytes) / sizeof(char16_t));
        // The caller may pass null when it does not want the count.
        if (written)
            *written = bytes;
        return S_OK;
    }
    // Reading and seeking are refused, so code under test can only write forward.
    HRESULT Read(void*, int, int*) override { return E_NOTIMPL; }
    HRESULT Seek(std::int64_t, int, std::uint64_t*) override { return E_NOTIMPL; }

    std::u16string text;
    int writes = 0;
    HRESULT writeResult = S_OK;
};

class RunningStatus final : public INTERNAL_IFC::IRunningStatus {
public:
    bool IsCancelled() override { return cancelled; }
    bool cancelled = false;
};

// HasText follows from the text itself, so an entry with an empty text reports none. Tests set the
// code page and the state separately.
class ItemCacheEntry final : public INTERNAL_IFC::IItemCacheEntry {
public:
    void GetText(CStringA* out) override { *out = text; }
    int GetCodePage() override { return codePage; }
    bool HasText() override { return !text.IsEmpty(); }
    int GetState() override { return state; }
    std::int64_t GetMetaNumber() override { return -1; }
    HRESULT GetMetaFile(std::shared_ptr<INTERNAL_IFC::ITempFile>*) override { return S_FALSE; }

    CStringA text;
    int codePage = INTERNAL_IFC::kCachedTextUtf8;
    int state = 0;
};

// Gives the one entry set here for whatever item and interpreter it is asked about, and S_OK even
// when that entry is null. Stored texts are accepted and dropped, so a store does not change a
// later lookup.
class ItemCache final : public INTERNAL_IFC::IItemCache {
public:
    int GetMaxTextLength() override { return 1 << 20; }
    HRESULT LookupEntry(std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>* out,
                        const std::shared_ptr<INTERNAL_IFC::IContainerItem>&,
                        const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&) override
    {
        ++lookups;
        *out = entry;
        return S_OK;
    }
    HRESULT StoreText(const std::shared_ptr<INTERNAL_IFC::IContainerItem>&, const CStringA&, int, const CStringW&,
                      const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&,
                      const std::shared_ptr<INTERNAL_IFC::ITempFile>&) override
    {
        return S_OK;
    }
    HRESULT PrepareMetaFile(const std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>&) override { return S_OK; }

    std::shared_ptr<ItemCacheEntry> entry;
    int lookups = 0;
};

}  // namespace fakes
