#pragma once
// The plug-in records of the command's settings, registered with the text objects of the search. A
// record is a section [Plugin1], [Plugin2], ... of a --config file (fields in Prefhold.h):
//
//     Type=textconverter        textconverter, textinterpreter, defaultinterpreter or ifilter
//     ProgID=Sample.MarkupText  the class name handed to the library, or a ProgID of the registry
//     Library=MarkupText.dll    a module of the command's folder (MarkupText.so there)
//     Extensions=html,rtf       the file extensions it serves
//
// A record with Enabled=false, and a file converter's (one with Converter=...), take no part in a
// search. Which plug-in reads a file, and what happens when it cannot be made, is the library's
// affair.

#include <memory>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "wordmill/TextLibData.h"

class CPlugInRecords final {
public:
    // False, with a one-line reason in *error, when a record cannot be registered: an unknown type or
    // no extensions.
    bool Load(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& settings, std::string* error);

    // Registers every record for each of its extensions; false, with the reason, when the text object
    // refuses one.
    bool RegisterWith(INTERNAL_IFC::ITextLibData& text, std::string* error) const;

private:
    enum class Kind { TextConverter, TextInterpreter, DefaultInterpreter, IFilter };
    struct Record {
        std::string name;  // for messages
        Kind kind;
        std::vector<std::u16string> extensions;
        std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record;
    };

    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings_;
    std::vector<Record> records_;
};
