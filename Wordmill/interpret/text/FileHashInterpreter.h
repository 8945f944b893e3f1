#pragma once
// Turns a file into one line per selected hash kind ("SHA-1:<hex digest>", FileHash.h), so that files
// can be searched by content hash. The file is read once, in large blocks, for all kinds.
//
// A digest is given only for the whole file: a read that fails or ends early, a file whose length
// changes while it is read and a hash that cannot start or finish fail instead. A cancelled hash
// fails HashFile; read as lines, it delivers none.

#include <memory>
#include <vector>

#include "Spoolkit.h"
#include "Wordmill/interpret/text/HashFunction.h"
#include "wordmill/DataInterpreter.h"

// Bytes read from the file at a time.
inline constexpr ULONG kHashReadBlock = 64 * 1024;

class CFileHashInterpreter final : public INTERNAL_IFC::IDataInterpreter, public INTERNAL_IFC::IDataInterpreter2 {
public:
    // kinds: bits of FILEHASH; status (may be null) is borrowed for the interpreter's life.
    CFileHashInterpreter(int kinds, INTERNAL_IFC::IRunningStatus* status);

    HRESULT Open(const CStringW& path) override;
    HRESULT Close() override;
    // Line n is the hash line of the n-th selected kind; the first call hashes the file. Cancelled, the
    // hashing gives no line and SEARCH_S_END_OF_INPUT.
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    bool ShouldKeepText() override { return true; }
    bool ShouldReadAllLines() override { return true; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return info_; }

    void SetRunningStatus(INTERNAL_IFC::IRunningStatus* status) override { status_ = status; }
    void SetWorkProgress(INTERNAL_IFC::IWorkProgress*) override {}

    // A boundary: the hash line of the first selected kind in *out, or a logged failure.
    HRESULT HashFile(const CStringW& path, CStringW* out);

private:
    // The work of HashFile: throws CCP_Exception (kOperationCancelled when cancelled), logs nothing.
    void CalculateFileHash(const CStringW& path, CStringW* out);
    // Opens the file for reading; a failure throws with the context.
    void OpenStream(const CStringW& path, const WCHAR* context);
    // False, leaving the lines alone, when the status asked to stop.
    bool CalculateHashes();

    std::vector<std::shared_ptr<INTERNAL_IFC::IHashFunction>> functions_;
    std::shared_ptr<INTERNAL_IFC::IFileStream> stream_;
    std::vector<CStringW> lines_;
    size_t nextLine_ = 0;
    INTERNAL_IFC::IRunningStatus* status_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info_;
};

// Reads the stream from its start to its end once, feeding every block to each function in turn,
// and replaces *lines by the functions' hash lines. False, leaving *lines alone, when the status (may be
// null) asks to stop. Throws CCP_Exception for a failed read, a stream whose bytes read differ from its
// size, and a function that cannot start or finish.
bool HashStream(INTERNAL_IFC::IFileStream& stream,
                const std::vector<std::shared_ptr<INTERNAL_IFC::IHashFunction>>& functions,
                INTERNAL_IFC::IRunningStatus* status, std::vector<CStringW>* lines);
