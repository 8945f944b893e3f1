#pragma once
// Wraps an interpreter so that a search can match a file's name as if it were part of its text: one
// pseudo line holding the name, numbered kFileNameLineNumber, comes before the file's first line,
// then the inner interpreter's lines follow unchanged. The pseudo line is delivered once in the
// wrapper's life, however often it is opened.

#include <memory>

#include "Wordmill/interpret/text/DataInterpreterWrapper.h"
#include "wordmill/SearchLine.h"

class CIncludeFilenameInterpreter final
    : public CDataInterpreterWrapper<INTERNAL_IFC::IDataInterpreter3, INTERNAL_IFC::IDataInterpreter4,
                                     INTERNAL_IFC::IDataInterpreterMeta> {
public:
    CIncludeFilenameInterpreter(const CStringW& name, std::shared_ptr<INTERNAL_IFC::IDataInterpreter> inner);

    // First the name, in the width of the inner's first line (the ANSI code page for a narrow line);
    // then that line with all its fields; then the inner's lines. When the inner ends its text at once
    // (SEARCH_S_END_OF_INPUT or any other success but S_OK), the name comes as wide text and then
    // SEARCH_S_END_OF_INPUT. A failing first read is logged and returned, and is tried again next call.
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;

private:
    HRESULT ReadFirstLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line);

    CStringW name_;
    bool firstLineRead_ = false;
    bool passingThrough_ = false;
    std::shared_ptr<INTERNAL_IFC::ISearchLine> savedLine_;
};
