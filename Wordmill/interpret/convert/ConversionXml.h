#pragma once
// The XML vocabulary of conversion meta data files and how their texts are read.

#include <tinyxml2.h>

#include <string>

namespace CONVERSIONXML {

inline constexpr char kMeta[] = "meta";
inline constexpr char kConversion[] = "conversion";
inline constexpr char kType[] = "type";
inline constexpr char kAttachments[] = "attachments";
inline constexpr char kCount[] = "count";
inline constexpr char kPrefix[] = "prefix";
inline constexpr char kFile[] = "file";
inline constexpr char kName[] = "name";
inline constexpr char kRef[] = "ref";
inline constexpr char kPath[] = "path";
inline constexpr char kTextMeta[] = "textmeta";
inline constexpr char kTextFile[] = "textfile";

}  // namespace CONVERSIONXML

// The text content of the child element called name, with the predefined entities decoded once more:
// plug-ins write paths escaped twice, and SetTextMeta does too. Empty when the child is missing or
// does not begin with text.
std::u16string GetChildText(const tinyxml2::XMLElement& parent, const char* name);

// The attribute's value; empty when it is missing.
std::u16string GetAttributeText(const tinyxml2::XMLElement& element, const char* name);
