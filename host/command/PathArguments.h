#pragma once
// The PATH arguments as the library reads search paths. A path that names something here is walked as
// typed. Any other goes through the container path manager when the library would expand it (a
// leading folder macro such as "$(MyDocuments)", or environment variables such as "%HOME%"): each path
// it stands for passes the search-path policy and is walked under its own, expanded name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wordmill/ContainerPathMgr.h"
#include "wordmill/SpecialFolder.h"

class CPathArguments final {
public:
    // The path as the user sees it, and the reason.
    using ErrorSink = std::function<void(const std::string&, const std::string&)>;

    // Null when the library cannot make its folder macros.
    static std::unique_ptr<CPathArguments> Make(std::shared_ptr<INTERNAL_IFC::IContainerPathMgr> paths,
                                                std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings,
                                                ErrorSink onError);

    // The paths to walk for one argument, in order. A failure of the expansion is reported; the paths
    // it gave before the failure stay.
    std::vector<std::string> Resolve(const std::string& typed);

private:
    CPathArguments(std::shared_ptr<INTERNAL_IFC::IContainerPathMgr> paths,
                   std::shared_ptr<INTERNAL_IFC::ISpecialFolder> folders,
                   std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings, ErrorSink onError);
    // The POSIX paths of the searches the manager makes of the text.
    std::vector<std::string> Search(const std::string& typed, const std::u16string& text);

    std::shared_ptr<INTERNAL_IFC::IContainerPathMgr> paths_;
    std::shared_ptr<INTERNAL_IFC::ISpecialFolder> folders_;
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings_;
    ErrorSink onError_;
};
