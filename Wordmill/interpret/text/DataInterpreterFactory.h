#pragma once
// The interpreter factory: decides which data interpreter reads a file and builds it. It holds the
// sources of registered interpreters per file extension (plug-ins and IFilter components), asks them
// in a fixed order, falls back to the default interpreter, and wraps what it builds in the
// converted-text cache and in the copier of locked files. It also assembles the plain-text
// interpreters: encoding detection, a reader and a core line interpreter of the reader's width.
//
// Extensions are lower case without the dot; a file name without one has the key "|blank|".
// Out interpreters are left empty when nothing was built.
//
// Owned by one text object (or one converter) and used by one thread at a time; it takes no lock.

#include <memory>
#include <vector>

#include "RegisteredInterpreterFactory.h"
#include "platform/CString.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/DataInterpreterConfig.h"

namespace INTERNAL_IFC {
class IContainerItem;
class IExtensionStatus;
class IFileStream;
class IFilterMgr;
class IItemCache;
class IItemCacheEntry;
}  // namespace INTERNAL_IFC

// The sources of registered interpreters, one per kind. An empty slot offers no candidate.
struct RegisteredInterpreterFactories {
    std::unique_ptr<IRegisteredInterpreterFactory> defaultPlugIns;      // "defaultinterpreter"
    std::unique_ptr<IRegisteredInterpreterFactory> interpreterPlugIns;  // "textinterpreter"
    std::unique_ptr<IRegisteredInterpreterFactory> converterPlugIns;    // "textconverter"
    std::unique_ptr<IRegisteredInterpreterFactory> iFiltersBefore;      // tried before the plug-ins
    std::unique_ptr<IRegisteredInterpreterFactory> iFiltersAfter;       // tried after them
};

// The sources this build offers for the configuration: those of the maker installed, else none.
RegisteredInterpreterFactories MakeRegisteredInterpreterFactories(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);

// The rooms that build the sources sit above this one, so the library installs their maker once at
// start-up, before any export runs. Any thread may call; null takes the maker away.
using RegisteredInterpreterFactoriesMaker =
    RegisteredInterpreterFactories (*)(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>&);
void SetRegisteredInterpreterFactoriesMaker(RegisteredInterpreterFactoriesMaker maker);

class CDataInterpreterFactory final {
public:
    using InterpreterPtr = std::shared_ptr<INTERNAL_IFC::IDataInterpreter>;
    using ItemPtr = std::shared_ptr<INTERNAL_IFC::IContainerItem>;

    explicit CDataInterpreterFactory(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);
    // With these sources of registered interpreters in place of the configuration's.
    CDataInterpreterFactory(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
                            RegisteredInterpreterFactories sources);
    CDataInterpreterFactory(const CDataInterpreterFactory&) = delete;
    CDataInterpreterFactory& operator=(const CDataInterpreterFactory&) = delete;
    virtual ~CDataInterpreterFactory();

    // Takes the configuration and builds new sources for it; what was registered with the old ones
    // is lost.
    void Init(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);

    // Registrations of plug-ins by kind; S_FALSE when this build has no source of that kind.
    HRESULT RegisterDefaultInterpreter(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration);
    HRESULT RegisterInterpreter(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration);
    HRESULT RegisterTextConverter(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration);
    // list: kIFilterListBeforePlugIns or kIFilterListAfterPlugIns, else kInconsistentData. S_FALSE when no
    // IFilter is installed for the extension.
    HRESULT RegisterIFilter(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration, int list);

    // The candidates of an extension, in order: IFilters before, interpreter plug-ins, converter
    // plug-ins, IFilters after. Pass 1 is the first, pass 2 the second; the default plug-ins never
    // are candidates.
    bool HasInterpreter(const CStringW& extension);
    INTERNAL_IFC::IInterpreterFactory* FindFactory(const CStringW& extension, int pass);
    std::shared_ptr<INTERNAL_IFC::IExtensionStatus> GetExtensionStatus(const CStringW& extension, int pass);
    // The pass-1 candidate's description of the file; empty without a candidate or on failure.
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInterpreterInfo(const CStringW& path);

    // S_FALSE without a candidate for that pass.
    HRESULT CreateRegisteredPass(const CStringW& path, InterpreterPtr* out, const ItemPtr& item, int pass);
    // Pass 1, else pass 2: S_OK when an interpreter was built, else S_FALSE.
    HRESULT CreateRegistered(const CStringW& path, InterpreterPtr* out, const ItemPtr& item);
    // A registered default plug-in, else the plain-text interpreter.
    HRESULT CreateDefault(const CStringW& path, InterpreterPtr* out);
    HRESULT CreateRegisteredOrDefault(const CStringW& path, InterpreterPtr* out, const ItemPtr& item);
    // Through one candidate, over the host's cached text when there is some, wrapped.
    HRESULT CreateFromFactory(INTERNAL_IFC::IInterpreterFactory& factory, const CStringW& path, const ItemPtr& item,
                              InterpreterPtr* out);

    // The plain-text interpreter of a file: UTF-8 for the listed extensions, else detected.
    HRESULT CreateDefaultForFile(const CStringW& path, InterpreterPtr* out);
    // Detection, reader and core interpreter over an open stream.
    HRESULT CreateForStream(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage, bool validate,
                            InterpreterPtr* out);
    // The core interpreter of the reader's width with the reader attached. S_OK.
    HRESULT CreateCoreInterpreter(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>& reader,
                                  InterpreterPtr* out);
    // A core interpreter of that width: new, or the shared one when the configuration shares them.
    InterpreterPtr GetCoreInterpreterW();
    InterpreterPtr GetCoreInterpreterA();
    // Over a copy of a wide text.
    HRESULT CreateStringWInterpreter(const CStringW& text, InterpreterPtr* out);
    // Over a stream of little-endian UTF-16 without a byte-order mark.
    HRESULT CreateUtf16StreamInterpreter(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, InterpreterPtr* out);
    // Over the text of a cache entry (code page 0 or 65001), as a cache reader.
    HRESULT CreateStringInterpreter(std::shared_ptr<INTERNAL_IFC::IItemCache>& cache,
                                    std::shared_ptr<INTERNAL_IFC::IItemCacheEntry>& entry,
                                    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>& info, InterpreterPtr* out);
    // The reader that the encoding detection chooses, and the code page it settled on.
    HRESULT CreateReader(std::shared_ptr<INTERNAL_IFC::IFileStream>& stream, int codePage, bool validate,
                         std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>* reader, int* decidedCodePage);

    // The extensions whose files are read as UTF-8, compared exactly.
    void SetUtf8Extensions(const std::vector<CStringW>& extensions);
    void AddUtf8Extension(const CStringW& extension);

private:
    // The candidate sources of the extension, in order.
    int CollectCandidates(const CStringW& extension, IRegisteredInterpreterFactory* candidates[]) const;
    HRESULT RegisterWith(IRegisteredInterpreterFactory* source,
                         const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration);
    bool IsUtf8Extension(const CStringW& extension) const;

    std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> config_;
    std::shared_ptr<INTERNAL_IFC::IFilterMgr> filterMgr_;
    RegisteredInterpreterFactories sources_;
    std::vector<CStringW> utf8Extensions_;
    InterpreterPtr sharedCoreW_;
    InterpreterPtr sharedCoreA_;
};
