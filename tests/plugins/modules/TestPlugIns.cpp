// Line-interpreter plug-ins for the tests: scripted pieces of text, the settings they are sent noted
// in a journal, and the ways a plug-in can fail to be made.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "TestModules.h"
#include "TestScript.h"
#include "wordmill/PlugIn.h"

namespace {

using test_modules::ScriptItem;

// Shared by all the objects of this module, so entries of different objects stand in the order of
// their calls. Nothing here empties it; a caller can do so through the pointer from WmTestJournal.
std::vector<std::u16string> theJournal;

// An entry is the call's name, then a space and the argument when there is one: "create
// Test.Lines", but plain "Close". Tests compare against this exact form.
void Note(std::u16string_view call, std::u16string_view argument = {})
{
    std::u16string entry(call);
    if (!argument.empty()) {
        entry += u' ';
        entry += argument;
    }
    theJournal.push_back(std::move(entry));
}

// "%g" drops trailing zeros and keeps six significant digits: 3 becomes "3", while 1234567 becomes
// "1.23457e+06". The result is plain ASCII, so each char can be widened on its own.
std::u16string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Delivers the pieces of the script file it was opened on.
class CScriptedLines {
public:
    // Reads the whole script at once and takes the answers for Open and for the end from it; the
    // last line of each kind wins. The pieces stay loaded even when the answer is a failure.
    HRESULT Open(BSTR path)
    {
        Note(u"Open");
        items_ = test_modules::ReadScriptFile(path);
        next_ = 0;
        HRESULT opened = S_OK;
        for (const ScriptItem& item : items_) {
            if (item.keyword == "open")
                opened = item.result;
            if (item.keyword == "end")
                end_ = item.result;
        }
        return opened;
    }
    HRESULT Close()
    {
        Note(u"Close");
        return S_OK;
    }
    // Shared by both forms of GetNextLine. Each call allocates a new string, which then belongs to
    // the caller.
    HRESULT Next(BSTR* text, LONG* alt, LONG* number)
    {
        // Lines with a keyword only set answers or belong to filters, so they are passed over and
        // never count as a piece.
        while (next_ < items_.size() && !items_[next_].keyword.empty())
            ++next_;
        if (next_ >= items_.size()) {
            // The library must not use text handed out with the end.
            *text = SysAllocString(u"after the end");
            return end_;
        }
        // A piece marked as null hands out a null BSTR, while a piece with empty text hands out an
        // allocated string of length 0; a caller can meet both.
        const ScriptItem& item = items_[next_++];
        *text = item.nullText ? nullptr : SysAllocStringLen(item.text.data(), static_cast<UINT>(item.text.size()));
        *number = item.number;
        // The two-argument GetNextLine has no place for this number and passes null.
        if (alt)
            *alt = item.alt;
        return S_OK;
    }

private:
    std::vector<ScriptItem> items_;
    size_t next_ = 0;
    HRESULT end_ = S_FALSE;
};

// One class stands behind several class names. The name goes into the journal, and the two results
// given to the constructor decide how Initialize and SetBuildDate answer, so a failing variant
// needs no class of its own.
class CLines final
    : public CComObject<IExtDataInterpreter, IExtDataInterpreter2, IExtInitialize, IExtAttachmentSetting,
                        IExtStripHtmlSetting, IExtExtractOptions, IExtSetupInfo, IExtRegistrationXml, IExtBuildDate> {
public:
    CLines(std::u16string name, HRESULT initialize, HRESULT buildDate)
        : name_(std::move(name)), initialize_(initialize), buildDate_(buildDate)
    {
        Note(u"create", name_);
    }
    // Paired with the "create" entry, this lets a test see whether and when the last reference was
    // given up.
    ~CLines() override { Note(u"destroy", name_); }

    HRESULT Open(BSTR path) override { return lines_.Open(path); }
    HRESULT Close() override { return lines_.Close(); }
    HRESULT GetNextLine(BSTR* text, LONG* number) override { return lines_.Next(text, nullptr, number); }
    // Both overloads advance the same position: after one piece from either, the other continues
    // with the second piece.
    HRESULT GetNextLine(BSTR* text, LONG* alt, LONG* number) override { return lines_.Next(text, alt, number); }

    // A string is handed out even when the answer is a failure, so the caller has something to
    // free in both cases.
    HRESULT Initialize(BSTR* out) override
    {
        Note(u"Initialize");
        *out = SysAllocString(u"freed unread");
        return initialize_;
    }
    HRESULT Uninitialize() override
    {
        Note(u"Uninitialize");
        return S_OK;
    }
    HRESULT SetSearchAttachments(VARIANT_BOOL search) override
    {
        // VARIANT_TRUE is -1, so a setting that is switched on is noted as "SetSearchAttachments
        // -1" and one switched off as "SetSearchAttachments 0".
        Note(u"SetSearchAttachments", Number(search));
        return S_OK;
    }
    HRESULT SetStripHtml(VARIANT_BOOL strip) override
    {
        Note(u"SetStripHtml", Number(strip));
        return S_OK;
    }
    HRESULT SetExtractOptions(DWORD bits) override
    {
        Note(u"SetExtractOptions", Number(bits));
        return S_OK;
    }
    HRESULT SetSetupInfo(BSTR info) override
    {
        // A null BSTR is replaced first because a string view cannot be made from a null pointer.
        Note(u"SetSetupInfo", info ? info : u"");
        return S_OK;
    }
    HRESULT SetRegistrationXml(BSTR xml) override
    {
        // Only the presence of a text is noted, not its content: the entry is "SetRegistrationXml
        // xml" or the bare name.
        Note(u"SetRegistrationXml", xml && *xml ? u"xml" : u"");
        return S_OK;
    }
    HRESULT SetBuildDate(DATE date) override
    {
        Note(u"SetBuildDate", Number(date));
        return buildDate_;
    }

private:
    CScriptedLines lines_;
    std::u16string name_;
    HRESULT initialize_;
    HRESULT buildDate_;
};

class CPlainLines final : public CComObject<IExtDataInterpreter> {
public:
    CPlainLines() { Note(u"create", test_modules::kPlainLinesClass); }
    ~CPlainLines() override { Note(u"destroy", test_modules::kPlainLinesClass); }

    HRESULT Open(BSTR path) override { return lines_.Open(path); }
    HRESULT Close() override { return lines_.Close(); }
    HRESULT GetNextLine(BSTR* text, LONG* number) override { return lines_.Next(text, nullptr, number); }

private:
    CScriptedLines lines_;
};

// Offers IExtInitialize but not IExtDataInterpreter, so asking it for the main interface fails. It
// writes nothing to the journal.
class CNoMain final : public CComObject<IExtInitialize> {
public:
    HRESULT Initialize(BSTR*) override { return S_OK; }
    HRESULT Uninitialize() override { return S_OK; }
};

class CComLinesFactory final : public CComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The object carries the ProgID as its name, so the journal tells it apart from one made
        // by NRCreateInstance: "create WmTest.ComLines" against "create Test.Lines".
        const auto made = CComPtr<CLines>::Adopt(new CLines(test_modules::kComLinesProgId, S_OK, S_OK));
        return made->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

// The caller receives the reference that the new object starts with and has to release it. CLines
// has several interface bases, each with its own IUnknown, so the cast picks the one to hand out;
// the classes with a single interface convert directly. kNullObjectClass reports success while the
// pointer stays null.
WORDMILL_PLUGIN_EXPORT HRESULT NRCreateInstance(const WCHAR* className, IUnknown** object)
{
    *object = nullptr;
    const std::u16string_view name(className ? className : u"");
    if (name == test_modules::kLinesClass)
        *object = static_cast<IExtDataInterpreter*>(new CLines(test_modules::kLinesClass, S_OK, S_OK));
    else if (name == test_modules::kFailInitClass)
        *object = static_cast<IExtDataInterpreter*>(new CLines(test_modules::kFailInitClass, E_FAIL, S_OK));
    else if (name == test_modules::kQuietDateClass)
        *object = static_cast<IExtDataInterpreter*>(new CLines(test_modules::kQuietDateClass, S_OK, S_FALSE));
    else if (name == test_modules::kPlainLinesClass)
        *object = new CPlainLines();
    else if (name == test_modules::kNoMainClass)
        *object = new CNoMain();
    else if (name == test_modules::kNullObjectClass)
        return S_OK;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    return S_OK;
}

WORDMILL_PLUGIN_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    if (!(clsid == test_modules::kComLinesClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    const auto factory = CComPtr<CComLinesFactory>::Adopt(new CComLinesFactory());
    return factory->QueryInterface(iid, object);
}

// The pointer leads to the live vector, not to a copy: later calls show up in it, and it is valid
// only while the module stays loaded.
WORDMILL_PLUGIN_EXPORT std::vector<std::u16string>* WmTestJournal()
{
    return &theJournal;
}
