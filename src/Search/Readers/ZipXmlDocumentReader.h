// Body text of word-processing documents stored as zipped XML: Office Open XML (docx) and
// OpenDocument text (odt). The package's own parts decide the kind, not the file name.
#pragma once

#include "Search/Readers/DocumentText.h"

#include <optional>
#include <string_view>

namespace vistrel {

class ReadOnlyFile;

// Nothing when the file is no such package or its body part is missing, damaged or too large.
std::optional<DocumentText> readZipXmlDocument(ReadOnlyFile file);
std::optional<DocumentText> readZipXmlDocument(std::string_view packageBytes);

enum class BodyXmlKind { wordprocessingML, openDocumentText };

// The text of a body part in reading order: paragraphs end with a line feed, tabs and breaks are kept.
std::optional<DocumentText> bodyTextFromXml(std::string_view xml, BodyXmlKind kind);

} // namespace vistrel
