#pragma once
// What the library relies on of the host: the global service manager, the log, the language
// resource and the configuration store. The host implements these; the library only calls them.
// Threads: the library calls them from any thread that calls into it; implementations guard themselves.

#include <memory>
#include <string>

#include "platform/WinTypes.h"

class CCP_Exception;

namespace INTERNAL_IFC {

// A service of the global manager; reached by a dynamic cast to its own interface.
class IUnknownMgr {
public:
    virtual ~IUnknownMgr() = default;
};

// Service ids of the global manager.
inline constexpr int kLogMgrId = 2;
inline constexpr int kFileTypeListId = 6;

class IGlobalMgr {
public:
    virtual ~IGlobalMgr() = default;
    // Fills the service registered under the id, or leaves the pointer empty.
    virtual void GetMgr(std::shared_ptr<IUnknownMgr>* mgr, int id) = 0;
    virtual void SetMgr(int id, const std::shared_ptr<IUnknownMgr>& mgr) = 0;
};

class ILog {
public:
    virtual ~ILog() = default;
    virtual void LogText(const std::u16string& text) = 0;
    // Records one failure with its finished text.
    virtual void LogError(const CCP_Exception& failure, const std::u16string& text) = 0;
};

class ILogMgr : public IUnknownMgr {
public:
    // Leaves the pointer empty when there is no log.
    virtual void GetLog(std::shared_ptr<ILog>* log) = 0;
};

// The host's configuration store, read and written by section and key.
class IConfigDataMgr {
public:
    virtual ~IConfigDataMgr() = default;
    virtual void SaveToString(std::u16string* text) = 0;
    virtual void LoadFromString(const std::u16string& text) = 0;
    virtual bool GetBool(const std::u16string& section, const std::u16string& key, bool defaultValue) = 0;
    virtual int GetInt(const std::u16string& section, const std::u16string& key, int defaultValue) = 0;
    virtual std::u16string GetString(const std::u16string& section, const std::u16string& key,
                                     const std::u16string& defaultValue) = 0;
    virtual void SetBool(const std::u16string& section, const std::u16string& key, bool value) = 0;
    virtual void SetInt(const std::u16string& section, const std::u16string& key, int value) = 0;
};

}  // namespace INTERNAL_IFC

namespace RES {

// One language of the host's language resource.
class ILanguage {
public:
    virtual ~ILanguage() = default;
    // The recognition pattern (a regular expression) of a keyword id, or null when there is none.
    virtual const std::u16string* GetKeywordPattern(UINT id) = 0;
};

class ILanguageMgr {
public:
    virtual ~ILanguageMgr() = default;
    // The user-visible text with that id, or null.
    virtual const WCHAR* GetString(UINT id) = 0;
    virtual std::shared_ptr<ILanguage> GetCurrentLanguage() = 0;
};

}  // namespace RES
