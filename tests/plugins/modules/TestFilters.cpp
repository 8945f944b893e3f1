// Document filters for the tests: each reads a script of chunks (TestScript.h) from a stream or from
// the path it is loaded with.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "TestModules.h"
#include "TestScript.h"
#include "platform/ComStream.h"
#include "platform/Filter.h"
#include "wordmill/PlugIn.h"

namespace {

using test_modules::ScriptItem;

inline constexpr ULONG kReadBlock = 4096;

// Plays the chunk items of a script back in order. GetChunk moves to the next item and GetText
// then hands out that item's text piece by piece. Init has to follow each Load, because current_
// points into items_ and only Init drops that pointer and returns to the first item.
class CChunkScript {
public:
    // Only chunks count: a script may hold a line interpreter's pieces as well.
    void Load(const std::vector<ScriptItem>& items)
    {
        items_.clear();
        std::copy_if(items.begin(), items.end(), std::back_inserter(items_),
                     [](const ScriptItem& item) { return item.keyword == "chunk" || item.keyword == "value"; });
    }
    HRESULT Init()
    {
        next_ = 0;
        current_ = nullptr;
        return S_OK;
    }
    HRESULT GetChunk(STAT_CHUNK* chunk)
    {
        if (next_ >= items_.size())
            return FILTER_E_END_OF_CHUNKS;
        current_ = &items_[next_++];
        offset_ = 0;
        *chunk = STAT_CHUNK{};
        // next_ has already moved on, so ids start at 1 and rise by one: the first item gets id 1,
        // the second id 2.
        chunk->idChunk = static_cast<ULONG>(next_);
        chunk->flags = current_->keyword == "value" ? CHUNK_VALUE : CHUNK_TEXT;
        chunk->breakType = static_cast<CHUNK_BREAKTYPE>(current_->number);
        return S_OK;
    }
    HRESULT GetText(ULONG* count, WCHAR* buffer)
    {
        // Three cases end here: no chunk has been fetched yet, the chunk is a value chunk, or its
        // text is used up. A text chunk without text gives this answer on the first call.
        if (!current_ || current_->keyword == "value" || offset_ >= current_->text.size()) {
            *count = 0;
            return FILTER_E_NO_MORE_TEXT;
        }
        // One unit of the caller's room stays unused, and no terminator is written. With room for
        // 4, the text "abcdef" comes out as "abc", then "def", then FILTER_E_NO_MORE_TEXT.
        const size_t given = std::min<size_t>(*count - 1, current_->text.size() - offset_);
        std::copy_n(current_->text.data() + offset_, given, buffer);
        offset_ += given;
        *count = static_cast<ULONG>(given);
        return S_OK;
    }

private:
    std::vector<ScriptItem> items_;
    size_t next_ = 0;
    const ScriptItem* current_ = nullptr;
    size_t offset_ = 0;
};

// A filter that gives the chunks of its script, loaded through the Persist interface.
template <typename Persist>
class CScriptFilter : public CComObject<IFilter, Persist> {
public:
    HRESULT Init(ULONG, ULONG, const FULLPROPSPEC*, ULONG* flags) override
    {
        *flags = 0;
        return script_.Init();
    }
    HRESULT GetChunk(STAT_CHUNK* chunk) override { return script_.GetChunk(chunk); }
    HRESULT GetText(ULONG* count, WCHAR* buffer) override { return script_.GetText(count, buffer); }

protected:
    CChunkScript script_;
};

class CStreamFilter final : public CScriptFilter<IPersistStream> {
public:
    HRESULT Load(IStream* stream) override
    {
        std::string bytes;
        char block[kReadBlock];
        for (;;) {
            ULONG read = 0;
            const HRESULT hr = stream->Read(block, kReadBlock, &read);
            if (FAILED(hr))
                return hr;
            // The bytes are kept before the result is looked at, since a last, short read may
            // bring data together with S_FALSE. A failed read returns earlier and leaves the
            // loaded script as it was.
            bytes.append(block, read);
            if (hr != S_OK)
                break;
        }
        script_.Load(test_modules::ParseScript(bytes));
        return S_OK;
    }
};

class CPathFilter final : public CScriptFilter<IPersistFile> {
public:
    HRESULT Load(LPCOLESTR fileName, DWORD) override
    {
        // A path that cannot be read gives an empty script, so Load still succeeds and the first
        // GetChunk reports the end of the chunks.
        script_.Load(test_modules::ReadScriptFile(fileName));
        return S_OK;
    }
};

template <typename Filter>
class CFilterFactory final : public CComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The local pointer holds the filter for this call only; the reference that outlasts it is
        // the one QueryInterface gives out.
        const auto made = CComPtr<Filter>::Adopt(new Filter());
        return made->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

template <typename Filter>
HRESULT HandOutFactory(REFIID iid, void** object)
{
    const auto factory = CComPtr<CFilterFactory<Filter>>::Adopt(new CFilterFactory<Filter>());
    return factory->QueryInterface(iid, object);
}

}  // namespace

WORDMILL_PLUGIN_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    if (clsid == test_modules::kStreamFilterClsid)
        return HandOutFactory<CStreamFilter>(iid, object);
    if (clsid == test_modules::kPathFilterClsid)
        return HandOutFactory<CPathFilter>(iid, object);
    // kMissingFilterClsid ends up here, with the caller's pointer already set to null.
    return CLASS_E_CLASSNOTAVAILABLE;
}
