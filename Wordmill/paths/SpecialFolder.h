#pragma once
// The special folder manager: the folder macros, the folders each names, and the expansion of a search
// path into the paths it stands for. Windows folder ids are resolved by the platform (the user's XDG
// folders); the library's own ids (negative) by the configuration library and the drive table.
//
// Threads: one thread at a time; nothing is cached between calls but the name table, which never
// changes.

#include <map>
#include <string>
#include <vector>

#include "wordmill/SpecialFolder.h"

// The library's own folder ids; the ids of 0 or more are Windows special-folder ids.
namespace SpecialFolderId {
inline constexpr int AllLocalDrives = -1;
inline constexpr int WindowsInstallDrive = -2;
inline constexpr int MyDocumentsDrive = -3;
inline constexpr int ApplicationDataDrive = -4;
inline constexpr int AppFolder = -6;  // named twice
inline constexpr int AppDrive = -7;
inline constexpr int ThunderbirdProfiles = -8;
inline constexpr int TempFolder = -9;
inline constexpr int IndexLogFolder = -10;
inline constexpr int IndexFolder = -11;
inline constexpr int FavouriteSearchesFolder = -12;
inline constexpr int LogsFolder = -13;
inline constexpr int ConfigFolder = -14;
inline constexpr int CacheFolder = -15;
}  // namespace SpecialFolderId

class CSpecialFolder final : public INTERNAL_IFC::ISpecialFolder {
public:
    class CSpecialFolderEntry final : public INTERNAL_IFC::ISpecialFolderEntry {
    public:
        CSpecialFolderEntry(std::u16string name, std::u16string macro, std::vector<std::u16string> paths, int id)
            : name_(std::move(name)), macro_(std::move(macro)), paths_(std::move(paths)), id_(id)
        {
        }
        std::u16string GetName() override { return name_; }
        std::vector<std::u16string> GetPaths() override { return paths_; }
        int GetId() override { return id_; }
        std::u16string GetMacro() override { return macro_; }

    private:
        std::u16string name_;
        std::u16string macro_;
        std::vector<std::u16string> paths_;
        int id_;
    };

    CSpecialFolder();

    // A boundary: a failure is logged and the paths found so far are returned.
    std::vector<std::u16string> GetFolderPath(int id) override;
    int GetFolderId(const std::u16string& name) override;
    std::u16string GetFolderName(int id) override;
    HRESULT ExpandMacros(const std::u16string& text, std::vector<std::u16string>* out) override;
    HRESULT GetEntries(std::vector<std::shared_ptr<INTERNAL_IFC::ISpecialFolderEntry>>* out) override;
    std::u16string MakeMacro(const std::u16string& name) override;

private:
    std::map<std::u16string, int> folders_;
};
