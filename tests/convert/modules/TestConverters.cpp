// The converter plug-ins of the conversion tests (TestConverters.h), built against the public headers.

#include "TestConverters.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Com.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "wordmill/PlugIn.h"

namespace {

constexpr char16_t kWindowsSeparator = u'\\';
constexpr char16_t kDriveMark = u':';
constexpr char kNoType[] = "-";
// Stands for a script without a count line; the number of entries is used then.
constexpr int kCountOfEntries = -1;

// A null BSTR is a valid empty string in COM. The length comes from the BSTR itself, so embedded
// nulls are kept.
std::u16string View(BSTR text)
{
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// Widens unit by unit, which is right for ASCII; names and paths in the scripts must keep to it.
std::u16string Wide(std::string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}

std::string Narrow(std::u16string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const std::u16string& path)
{
    std::string posix;
    WindowsPathToPosix(path, &posix);
    std::ifstream file(posix, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Write(const std::u16string& path, const std::string& bytes)
{
    std::string posix;
    if (!WindowsPathToPosix(path, &posix))
        return false;
    std::ofstream file(posix, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file);
}

// Keeps empty lines but adds none for a final line feed: "A\r\n\nB" gives "A", an empty line and
// "B".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The first word of a line and the rest after one blank.
std::pair<std::string, std::string> SplitWord(const std::string& line)
{
    // "embed Budget inner.tcv" gives "embed" and "Budget inner.tcv", and a second call splits off
    // the name. A file may thus contain blanks, a name may not.
    const size_t blank = line.find(' ');
    return blank == std::string::npos ? std::pair{line, std::string()}
                                      : std::pair{line.substr(0, blank), line.substr(blank + 1)};
}

// FILE of a directive: a Windows path, or a name in the document's folder.
std::u16string Resolve(const std::u16string& document, const std::string& file)
{
    std::u16string name = Wide(file);
    if (name.find(kDriveMark) != std::u16string::npos || name.starts_with(kWindowsSeparator))
        return name;
    // Without a separator rfind gives npos, and adding 1 wraps it to 0, so the folder part is
    // empty and the bare name remains.
    return document.substr(0, document.rfind(kWindowsSeparator) + 1) + name;
}

// The dot is part of the result, so the extracted copy keeps the extension by which the library
// picks its converter.
std::u16string ExtensionOf(const std::string& file)
{
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::u16string() : Wide(file.substr(dot));
}

// Cancellation as the observer of the conversion tells it.
class CObserver {
public:
    void Set(IUnknown* observer) { progress_.QueryFrom(observer); }
    bool IsCancelled() const
    {
        VARIANT_BOOL cancelled = VARIANT_FALSE;
        // No observer, or one whose query fails, counts as not cancelled, so a conversion also
        // runs without one.
        return progress_ && SUCCEEDED(progress_->IsCancelled(&cancelled)) && cancelled == VARIANT_TRUE;
    }

private:
    CComPtr<IExtProgress> progress_;
};

// Writes to the descriptor directly and not through a buffered stream, so that whoever reads the
// output sees the text at once.
void WriteToStandardError(const char* text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// True once the observer says stop, false when it has not within the limit.
bool WaitUntilCancelled(const CObserver& observer)
{
    constexpr auto kPollInterval = std::chrono::milliseconds(10);
    WriteToStandardError(test_converters::kWaitingText);
    // The steady clock keeps the limit right even when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(test_converters::kWaitLimitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (observer.IsCancelled()) {
            WriteToStandardError(test_converters::kStoppedText);
            return true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

// One file copied out of a document. The ref is its marker in the text and is empty for an
// attachment, which has no place there.
struct Extracted {
    std::string name;
    std::string ref;
    std::u16string path;
};

// The count comes separately from the entries so that a script can make the two disagree. Values
// are inserted as they are, so names and paths must not contain XML markup characters.
std::string MetaXml(const std::string& type, size_t count, const std::vector<Extracted>& entries)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<meta>\n  <conversion";
    if (type != kNoType)
        xml += " type=\"" + type + "\"";
    xml += ">\n    <attachments count=\"" + std::to_string(count) + "\" prefix=\"" +
           Narrow(test_converters::kMarkerPrefix) + "\">\n";
    for (const Extracted& entry : entries) {
        xml += "      <file><name>" + entry.name + "</name>";
        if (!entry.ref.empty())
            xml += "<ref>" + entry.ref + "</ref>";
        xml += "<path>" + Narrow(entry.path) + "</path></file>\n";
    }
    return xml + "    </attachments>\n  </conversion>\n</meta>\n";
}

// A converter object that reports the meta file of its last conversion and takes an observer.
template <typename... Interfaces>
class CConverterObject : public CComObject<Interfaces..., IExtMetaFile, IExtProgressObserver> {
public:
    // S_FALSE without a path when the last conversion wrote no meta data.
    HRESULT GetMetaFile(BSTR* path) override
    {
        *path = metaFile_.empty() ? nullptr : SysAllocString(metaFile_.c_str());
        return metaFile_.empty() ? S_FALSE : S_OK;
    }
    HRESULT SetObserver(IUnknown* observer) override
    {
        // The observer stays set for later conversions until another call replaces it.
        observer_.Set(observer);
        return S_OK;
    }

protected:
    std::u16string metaFile_;
    CObserver observer_;
};

// Treats the document as a script. The words embed, attach, type, count, cancel, fail and wait at
// the start of a line are directives; any other line is copied to the text.
class CTextConverter final : public CConverterObject<IExtTextConverter, IExtCleanup, IExtInitialize> {
public:
    HRESULT ConvertToText(BSTR source, BSTR textFile) override
    {
        // Cleared first, so that a conversion that fails early does not report the meta file of
        // the one before.
        metaFile_.clear();
        const std::u16string document = View(source);
        const std::u16string textPath = View(textFile);
        std::string text;
        std::vector<Extracted> entries;
        std::string type = "composite";
        int count = kCountOfEntries;
        bool withMeta = false;
        for (const std::string& line : Lines(Read(document))) {
            const auto [word, rest] = SplitWord(line);
            if (word == "embed" || word == "attach") {
                const auto [name, file] = SplitWord(rest);
                // Embedded and attached files share one numbering: embed, attach, embed gives the
                // markers with 1 and 3, and the attachment's number 2 appears just in its file
                // name.
                const std::string number = std::to_string(entries.size() + 1);
                const std::u16string extracted = textPath + u"." + Wide(number) + ExtensionOf(file);
                // FALSE lets the copy replace a file of the same name.
                if (!CopyFileW(Resolve(document, file).c_str(), extracted.c_str(), FALSE))
                    return E_FAIL;
                const std::string ref =
                    word == "embed" ? Narrow(test_converters::kMarkerPrefix) + "-" + number + "#" : std::string();
                if (!ref.empty())
                    text += ref + "\r\n";
                entries.push_back({name, ref, extracted});
                withMeta = true;
            } else if (word == "type") {
                type = rest;
                withMeta = true;
            } else if (word == "count") {
                // Does not ask for meta data by itself; the number takes effect when an embed,
                // attach or type line is present too.
                count = std::stoi(rest);
            } else if (word == "cancel" || word == "fail" || word == "wait") {
                // Leaves the text so far in the file before stopping, so that the caller has
                // partial output to deal with.
                Write(textPath, text);
                if (word == "fail")
                    return E_FAIL;
                // Running into the time limit gives E_FAIL, which tells it apart from a wait that
                // the observer ended.
                if (word == "wait")
                    return WaitUntilCancelled(observer_) ? E_ABORT : E_FAIL;
                // If nobody has cancelled, the script goes on and the directive leaves no line in
                // the text.
                if (observer_.IsCancelled())
                    return E_ABORT;
            } else {
                text += line + "\r\n";
            }
        }
        if (!Write(textPath, text))
            return E_FAIL;
        if (withMeta) {
            // The name is derived from the text file, so the meta data and the extracted copies
            // lie beside it.
            metaFile_ = textPath + u".meta.xml";
            const size_t claimed = count == kCountOfEntries ? entries.size() : static_cast<size_t>(count);
            if (!Write(metaFile_, MetaXml(type, claimed, entries)))
                return E_FAIL;
        }
        return S_OK;
    }

    HRESULT Cleanup() override
    {
        // Forgets the path and leaves the file on disk as it is.
        metaFile_.clear();
        return S_OK;
    }
    HRESULT Initialize(BSTR* out) override
    {
        *out = SysAllocString(u"ready");
        return S_OK;
    }
    HRESULT Uninitialize() override { return S_OK; }
};

// Reads the whole script before it writes, so a fail or a cancelled conversion leaves no output,
// unlike in the text converter.
class CFileConverter final : public CConverterObject<IExtFileConverter> {
public:
    HRESULT ConvertFile(BSTR source, BSTR destination, BSTR format) override
    {
        metaFile_.clear();
        const std::string content = Read(View(source));
        const std::u16string target = View(destination);
        bool withText = false;
        bool badMeta = false;
        for (const std::string& line : Lines(content)) {
            // The first line that applies decides: a cancel line before a fail line gives E_ABORT
            // if the observer has cancelled, and E_FAIL otherwise.
            if (line == "fail" || (line == "cancel" && observer_.IsCancelled()))
                return line == "fail" ? E_FAIL : E_ABORT;
            withText = withText || line == "textfile";
            badMeta = badMeta || line == "badmeta";
        }
        // Putting the format in front of the content lets a test see which format the library
        // asked for.
        if (!Write(target, Narrow(View(format)) + ":" + content))
            return E_FAIL;
        if (withText || badMeta)
            metaFile_ = target + u".meta.xml";
        // Takes precedence over textfile. The element is not closed, so the conversion succeeds
        // with meta data that is not well-formed XML.
        if (badMeta)
            return Write(metaFile_, "<meta>") ? S_OK : E_FAIL;
        // The writes run in this order and stop at the first failure, so the meta file that names
        // the other two is written last.
        if (withText &&
            !(Write(target + u".txt", "text") && Write(target + u".tmeta", "meta") &&
              Write(metaFile_, "<meta><textmeta><path>" + Narrow(target) + ".tmeta</path></textmeta><textfile><path>" +
                                   Narrow(target) + ".txt</path></textfile></meta>")))
            return E_FAIL;
        return S_OK;
    }
};

}  // namespace

// The module's entry point, which creates a converter by its class name.
WORDMILL_PLUGIN_EXPORT HRESULT NRCreateInstance(const WCHAR* className, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const std::u16string_view name(className ? className : u"");
    // The cast selects one interface first, because the object inherits IUnknown through several
    // and a direct conversion would be ambiguous.
    if (name == test_converters::kTextConverterClass)
        *object = static_cast<IExtTextConverter*>(new CTextConverter());
    else if (name == test_converters::kFileConverterClass)
        *object = static_cast<IExtFileConverter*>(new CFileConverter());
    return *object ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}
