#pragma once
// The description record of an interpreter, immutable once built.

#include <memory>

#include "wordmill/DataInterpreter.h"

// The language resource's display text of the plain-text readers.
inline constexpr UINT kReaderDescriptionTextId = 823;

class CDataInterpreterInfo final : public INTERNAL_IFC::IDataInterpreterInfo {
public:
    CDataInterpreterInfo(CStringA name, int version, bool registered, CStringW description, int type)
        : name_(std::move(name)),
          version_(version),
          registered_(registered),
          description_(std::move(description)),
          type_(type)
    {
    }

    CStringA GetName() override { return name_; }
    int GetVersion() override { return version_; }
    int GetType() override { return type_; }
    CStringW GetDescription() override { return description_; }
    bool GetRegistrationFlag() override { return registered_; }
    // The CRC-32 of "unique:NAME+version:VERSION+type:TYPE", its four bytes least significant first,
    // in lower-case hexadecimal.
    std::u16string GetUniqueId() override;

private:
    CStringA name_;
    int version_;
    bool registered_;
    CStringW description_;
    int type_;
};

// The unique id of an interpreter with that name, version and type: the CRC-32 of
// "unique:NAME+version:VERSION+type:TYPE", its four bytes least significant first, in lower-case
// hexadecimal.
std::u16string MakeInterpreterUniqueId(const CStringA& name, int version, int type);

// A new record for a built-in reader of that kind: no name, version 0, not registered, the language
// resource's reader description.
std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> MakeReaderInfo(int type);
