/*
 * Builds temporary file names by passing the library's temporary folder and a new GUID to
 * TempFileNameFor, which only joins text.
 */
#include "common/TempName.h"

#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "wordmill/Error.h"

namespace {

constexpr std::u16string_view kTempNamePrefix = u"Flt_";
constexpr std::u16string_view kTempNameSuffix = u".tmp";

}  // namespace

std::u16string TempFileNameFor(const std::u16string& folder, const GUID& guid)
{
    std::u16string name = folder;
    name += kTempNamePrefix;
    name += BytesToHex(&guid, sizeof guid);
    name += kTempNameSuffix;
    return name;
}

HRESULT MakeTempFileName(std::u16string* name, std::u16string* folder)
{
    return Boundary(__FILE__, [&] {
        std::u16string tempFolder;
        WM_THROW_IF_FAILED(SPOOLKIT::GetQKWTempPath(&tempFolder), u"Getting temp path");
        if (tempFolder.empty())
            WM_THROW_IF_FAILED(E_FAIL, u"Checking for valid temp path");
        // TempFileNameFor puts nothing between folder and prefix, so the separator must be there
        // before the name is built.
        if (!tempFolder.ends_with(kPathSeparator))
            tempFolder.push_back(kPathSeparator);
        if (name) {
            GUID guid;
            WM_THROW_IF_FAILED(CoCreateGuid(&guid), u"Creating GUID for temp name");
            *name = TempFileNameFor(tempFolder, guid);
        }
        // Has to come last: the move gives tempFolder away, and the name above is built from it. A
        // failed GUID also throws before either output is written.
        if (folder)
            *folder = std::move(tempFolder);
        return S_OK;
    });
}

HRESULT GetTempFilePath(CStringW* path)
{
    return Boundary(__FILE__, [&] {
        // A local receives the name, so path is touched only after success.
        std::u16string name;
        WM_THROW_IF_FAILED(MakeTempFileName(&name, nullptr), u"Getting temp path");
        if (path)
            *path = CStringW(std::move(name));
        return S_OK;
    });
}
