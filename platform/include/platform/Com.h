#pragma once
// The least of COM that Wordmill needs: objects behind IUnknown with reference counts, BSTR strings,
// VARIANTs that carry a string, and classes created by CLSID or ProgID. No COM initialisation is needed
// or offered. A class is found in the platform layer's own table (XmlDom.h), else in the registry,
// the user's hive first and then the machine's, as Windows merges them under HKEY_CLASSES_ROOT:
//
//     [Software\Classes\My.Reader\CLSID]
//     @={3A0C5E1B-...}                                    the class of a ProgID
//     [Software\Classes\CLSID\{3A0C5E1B-...}\InprocServer32]
//     @=MyReader.dll                                      its server, a module of the application folder
//
// A server is loaded as Library.h loads modules (never from outside the application folder, never
// unloaded) and hands out the class's IClassFactory through its export DllGetClassObject.
//
// Threads: every function may be called from any thread. A reference count may be changed from any
// thread; everything else an object allows is its own interface's contract.

#include <atomic>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/Guid.h"
#include "platform/WinTypes.h"

inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008);

// Class contexts of CoCreateInstance. Every class lives in process, so a context without
// CLSCTX_INPROC_SERVER finds none.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

class IUnknown {
public:
    // *object receives a new reference of the interface, or null with E_NOINTERFACE (E_POINTER when
    // object is null).
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    // Both return the new count; the object goes when it reaches 0.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Objects go by Release, never by delete through an interface.
    ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The IID of an interface type, for code that queries by type (CComPtr::QueryFrom, CComObject).
// Declared beside each interface with DECLARE_INTERFACE_IID, which also names it IID_<interface>.
template <typename Interface>
struct InterfaceIid;

#define DECLARE_INTERFACE_IID(Interface, ...)                \
    inline constexpr IID IID_##Interface = __VA_ARGS__;      \
    template <>                                              \
    struct InterfaceIid<Interface> {                         \
        static constexpr const IID& value = IID_##Interface; \
    }

template <>
struct InterfaceIid<IUnknown> {
    static constexpr const IID& value = IID_IUnknown;
};

template <typename Interface>
constexpr const IID& IidOf()
{
    return InterfaceIid<Interface>::value;
}

// Makes the objects of one class.
class IClassFactory : public IUnknown {
public:
    // A new object asked for the interface: CLASS_E_NOAGGREGATION when outer is given.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    // Servers here are never unloaded: the lock is accepted and means nothing.
    virtual HRESULT LockServer(BOOL lock) = 0;
};
DECLARE_INTERFACE_IID(IClassFactory, {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}});

// The export of a class server: the factory of the class, asked for the interface (IClassFactory).
// CLASS_E_CLASSNOTAVAILABLE for a class the server does not make.
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
inline constexpr char kGetClassObjectExport[] = "DllGetClassObject";

// A counted UTF-16 string, terminated as well, owned by whoever holds it; null is the empty string.
using BSTR = WCHAR*;

// A copy of the terminated text (null: the empty string); null when memory runs out.
BSTR SysAllocString(const WCHAR* text);
// A copy of length units of text (null text: length zeros), terminated; null when memory runs out.
BSTR SysAllocStringLen(const WCHAR* text, UINT length);
// Frees a string of SysAllocString; null is allowed.
void SysFreeString(BSTR text);
// The length in units, without the terminator; 0 for null.
UINT SysStringLen(BSTR text);

using VARTYPE = unsigned short;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_BSTR = 8;

using VARIANT_BOOL = short;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
    VARTYPE vt;
    union {
        BSTR bstrVal;  // VT_BSTR: owned by the VARIANT
    };
};

void VariantInit(VARIANT* value);
// Frees what the value owns and leaves it VT_EMPTY; DISP_E_BADVARTYPE, the value untouched, for a type
// other than these.
HRESULT VariantClear(VARIANT* value);

// The CLSID of a ProgID, compared ignoring case. CO_E_CLASSSTRING when no class has it, E_INVALIDARG
// for null pointers.
HRESULT CLSIDFromProgID(LPCWSTR progId, CLSID* clsid);
// A new object of the class, asked for the interface. *object is null on failure: E_POINTER for a null
// object, CLASS_E_NOAGGREGATION when outer is given, REGDB_E_CLASSNOTREG when the context holds no such
// class, the HRESULT of the Windows error when its server cannot be loaded, CO_E_ERRORINDLL when the
// server lacks DllGetClassObject, E_NOINTERFACE, E_OUTOFMEMORY, or what the server's factory answered.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// Puts an object into its running state; objects in process run from their creation. E_INVALIDARG for
// null.
HRESULT OleRun(IUnknown* object);

// The default value of a key below Software\Classes (keyPath without that prefix), from the user's
// hive, else the machine's; false when neither holds one.
bool ReadClassesRootValue(std::u16string_view keyPath, std::u16string* value);

// One reference to an interface, released when the holder goes.
template <typename Interface>
class CComPtr final {
public:
    CComPtr() = default;
    // A reference of its own to the object (null: none).
    explicit CComPtr(Interface* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    // Takes over the reference that the caller held.
    static CComPtr Adopt(Interface* object)
    {
        CComPtr held;
        held.object_ = object;
        return held;
    }
    CComPtr(const CComPtr& other) : object_(other.object_)
    {
        if (object_)
            object_->AddRef();
    }
    CComPtr(CComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~CComPtr() { Release(); }

    void Release()
    {
        if (object_)
            std::exchange(object_, nullptr)->Release();
    }
    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    Interface& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // The slot that a call handing out a new reference fills; the reference held before is released.
    void** ReceiveVoid()
    {
        Release();
        return reinterpret_cast<void**>(&object_);
    }
    Interface** Receive()
    {
        Release();
        return &object_;
    }
    // Gives the reference up to the caller, who releases it.
    Interface* Detach() { return std::exchange(object_, nullptr); }
    // This holder takes the object's Interface, or is emptied with the object's answer (E_POINTER for
    // a null object).
    template <typename From>
    HRESULT QueryFrom(From* object)
    {
        Release();
        return object ? object->QueryInterface(IidOf<Interface>(), ReceiveVoid()) : E_POINTER;
    }

private:
    Interface* object_ = nullptr;
};

// One BSTR, freed when the holder goes.
class CComBSTR final {
public:
    CComBSTR() = default;
    // Throws std::bad_alloc when memory runs out.
    explicit CComBSTR(std::u16string_view text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        if (!text_)
            throw std::bad_alloc();
    }
    CComBSTR(CComBSTR&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    CComBSTR& operator=(CComBSTR&& other) noexcept
    {
        std::swap(text_, other.text_);
        return *this;
    }
    ~CComBSTR() { SysFreeString(text_); }

    BSTR get() const { return text_; }
    std::u16string_view view() const { return text_ ? std::u16string_view(text_, SysStringLen(text_)) : u""; }
    // The slot that a call handing out a new string fills; the string held before is freed.
    BSTR* Receive()
    {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }
    // Gives the string up to the caller, who frees it.
    BSTR Detach() { return std::exchange(text_, nullptr); }

private:
    BSTR text_ = nullptr;
};

// A VARIANT that holds a copy of a string, cleared when the holder goes.
class CComVariant final {
public:
    explicit CComVariant(std::u16string_view text)
    {
        VariantInit(&value_);
        value_.bstrVal = CComBSTR(text).Detach();
        value_.vt = VT_BSTR;
    }
    CComVariant(const CComVariant&) = delete;
    CComVariant& operator=(const CComVariant&) = delete;
    ~CComVariant() { VariantClear(&value_); }

    const VARIANT& get() const { return value_; }

private:
    VARIANT value_;
};

// IUnknown for a class of objects that implements the interfaces listed (each with its IID declared):
// a reference count that any thread may change, and QueryInterface for IUnknown and each of them. An
// object is made with new, holding the one reference of its maker, and deletes itself when the last
// reference goes:
//
//     class CMyFilter final : public CComObject<IFilter, IPersistFile> { ... };
//     auto filter = CComPtr<CMyFilter>::Adopt(new CMyFilter());
template <typename... Interfaces>
class CComObject : public Interfaces... {
public:
    CComObject(const CComObject&) = delete;
    CComObject& operator=(const CComObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown)
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            (void)((iid == IidOf<Interfaces>() && (*object = static_cast<Interfaces*>(this), true)) || ...);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    CComObject() = default;
    virtual ~CComObject() = default;

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

    std::atomic<ULONG> references_{1};
};
