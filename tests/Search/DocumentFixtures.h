// Small documents made by the tests: PDFs written by hand and zip packages (docx, odt).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vistrel::testing {

// A PDF with one page per element; each page shows its lines in Helvetica. `trailingComment` is
// written as a PDF comment (raw bytes that carry no page text).
std::string pdfWithPages(const std::vector<std::vector<std::string>>& pages,
                         const std::string& trailingComment = "");

struct PackagePart {
    std::string name;
    std::string bytes;
    bool compressed = true;
};
std::string zipPackage(const std::vector<PackagePart>& parts);

// Packages whose body holds the given XML inside w:body or office:text.
std::string docxWithBody(const std::string& bodyXml);
std::string odtWithText(const std::string& textXml);

} // namespace vistrel::testing
