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

struct CompoundStream {
    std::u16string name;
    std::string bytes;
};
// A compound file (version 3, 512-byte sectors) whose root holds the streams; streams under 4096 bytes
// go to the mini stream.
std::string compoundFile(const std::vector<CompoundStream>& streams);

// Text of a binary Word document: each piece is 8-bit (compressed) or UTF-16 text.
struct WordPiece {
    std::u16string text;
    bool compressed = true;
};
struct WordDocumentOptions {
    bool encrypted = false;
    bool tableInWrongStream = false;
};
// The main text is the first `mainTextLength` characters of the pieces (all of them when 0).
std::string wordBinaryDocument(const std::vector<WordPiece>& pieces, size_t mainTextLength = 0,
                               WordDocumentOptions options = {});

} // namespace vistrel::testing
