#include "Wordmill/interpret/text/CopyLockedFileInterpreter.h"

#include "Wordmill/frame/Boundary.h"
#include "common/PathUtil.h"
#include "common/TempName.h"
#include "platform/Files.h"
#include "wordmill/Error.h"

using namespace INTERNAL_IFC;

namespace {

bool CanOpenShared(const CStringW& path)
{
    return static_cast<bool>(
        OpenRegularFile(path.view(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
}

// The copy's name keeps the extension, unless what follows the last dot runs into another folder.
std::u16string CopyNameFor(const CStringW& path, const CStringW& tempPath)
{
    std::u16string name = tempPath.str();
    const CStringW extension = GetLowerExtension(path, u"");
    if (!extension.IsEmpty() && extension.Find(u'/') < 0)
        name.append(u".").append(extension.view());
    return name;
}

}  // namespace

CCopyLockedFileInterpreter::CCopyLockedFileInterpreter(const std::shared_ptr<IDataInterpreter>& inner)
    : CDataInterpreterWrapper(inner)
{
}

HRESULT CCopyLockedFileInterpreter::Open(const CStringW& path)
{
    const HRESULT hr = Boundary(__FILE__, [&] { return OpenInner(path); });
    if (FAILED(hr))
        copy_.reset();
    return hr;
}

HRESULT CCopyLockedFileInterpreter::OpenInner(const CStringW& path)
{
    if (CanOpenShared(path)) {
        const HRESULT hr = CDataInterpreterWrapper::Open(path);
        WM_THROW_IF_FAILED(hr, u"Opening inner file with available file");
        return hr;
    }
    CStringW tempPath;
    WM_THROW_IF_FAILED(GetTempFilePath(&tempPath), u"Get temp location");
    const std::u16string copyPath = CopyNameFor(path, tempPath);
    // Registered before the copy is made, so that a copy that fails halfway is deleted with its handle.
    std::shared_ptr<ITempFile> copy;
    WM_THROW_IF_FAILED(SPOOLKIT::RegisterTempFile(copyPath, &copy), u"Register temp file");
    if (!CopyFileW(path.GetString(), copyPath.c_str(), FALSE))
        WM_THROW_IF_FAILED(E_FAIL, u"Unable to copy open file to a temp location");
    copy_ = std::move(copy);
    const HRESULT hr = CDataInterpreterWrapper::Open(CStringW(copyPath));
    WM_THROW_IF_FAILED(hr, u"Opening inner file with available file");
    return hr;
}
