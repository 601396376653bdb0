/*
 * Builds PDF, zip and compound files in memory and returns their raw bytes. The docx and odt
 * builders wrap the given XML and pass it to zipPackage; wordBinaryDocument lays out text and its
 * piece table, then passes three streams to compoundFile. Both hand-written formats depend on
 * offsets, so a position is taken from the output's size just before the data it points to is
 * appended. Numbers in the compound and Word formats go through the little-endian put and append
 * helpers.
 */
#include "DocumentFixtures.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace vistrel::testing {

namespace {

// Parentheses and backslashes delimit or escape within a PDF literal string, so each gets a
// backslash in front: a(b becomes (a\(b).
std::string pdfString(const std::string& text) {
    std::string escaped = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped + ")";
}

} // namespace

// Objects 1 to 3 are catalog, page tree and font. Page i, from 0, is object 4 + 2i and its content
// 5 + 2i, so the second page is 6 with content 7. Pushing a page and its content together, in this
// order, keeps these references true.
std::string pdfWithPages(const std::vector<std::vector<std::string>>& pages,
                         const std::string& trailingComment) {
    std::vector<std::string> objects;
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        // TL sets the line spacing to 14 points, and the T* after each string moves down by it, so
        // lines do not overprint.
        std::string content = "BT /F1 12 Tf 14 TL 72 720 Td";
        for (const auto& line : pages[i])
            content += " " + pdfString(line) + " Tj T*";
        content += " ET";
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
            ">> >> /Contents " +
            std::to_string(5 + 2 * i) + " 0 R >>");
        // Length counts the content alone, without the line breaks that set it off from the stream
        // keywords.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                          "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // Written before the table position is taken, so the comment shifts neither the object offsets
    // nor startxref.
    if (!trailingComment.empty()) pdf += "% " + trailingComment + "\n";
    const size_t xref = pdf.size();
    // The count is one more than the objects, because entry 0 heads the list of free objects.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // A table entry must be exactly 20 bytes, as readers find entries by multiplication: 10
        // digits, space, 5 digits, space, n, space, line feed.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string zipPackage(const std::vector<PackagePart>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip");
    // zip_close releases the archive's hold on the buffer; this extra reference keeps the buffer
    // alive so that the result can be read from it. The zip_source_free at the end gives it up.
    zip_source_keep(buffer);
    for (const auto& part : parts) {
        // The source points to the part's bytes without copying or owning them, and they are read
        // only in zip_close, so the parts must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 part.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip close");
    std::string bytes;
    zip_source_open(buffer);
    // Going to the end yields the size for the result; the second seek returns to the start, or
    // the read would find nothing.
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// The XML is inserted unescaped, so it must be well formed and may use the w prefix declared here.
std::string docxWithBody(const std::string& bodyXml) {
    return zipPackage({{"[Content_Types].xml", "<Types/>"},
                       {"word/document.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                            bodyXml + "</w:body></w:document>"}});
}

// The mimetype part comes first and is stored uncompressed, as OpenDocument packages do so that
// the type can be read near the start of the file. The given XML is inserted as it stands.
std::string odtWithText(const std::string& textXml) {
    return zipPackage(
        {{"mimetype", "application/vnd.oasis.opendocument.text", false},
         {"content.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>" +
              textXml + "</office:text></office:body></office:document-content>"},
         {"META-INF/manifest.xml", "<manifest/>"}});
}

namespace {

// Overwrites two bytes, low byte first, and drops higher bits: 0x1234 gives 34 12. The string must
// already reach at + 2; nothing grows here.
void put16(std::string& out, size_t at, uint32_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, size_t at, uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}
void append32(std::string& out, uint32_t value) {
    out.append(4, '\0');
    put32(out, out.size() - 4, value);
}

// Ends a chain in the allocation tables and also serves as the start of a stream without data.
constexpr uint32_t endOfChain = 0xFFFFFFFE;

// Sectors and their allocation table, filled chain by chain.
struct SectorWriter {
    std::vector<std::string> sectors;
    // Runs parallel to sectors: entry i names the sector that follows sector i, so both must grow
    // together.
    std::vector<uint32_t> fat;

    // Appends the data as consecutive sectors and returns the number of the first. 1200 bytes in
    // 512-byte sectors, put into an empty target, become sectors 0, 1 and 2 with table entries 1,
    // 2 and the end mark. Target and table are parameters so that mini sectors can use the same
    // code.
    uint32_t addChain(const std::string& data, size_t sectorSize, std::vector<std::string>& target,
                      std::vector<uint32_t>& table) {
        if (data.empty()) return endOfChain;
        const auto start = static_cast<uint32_t>(target.size());
        for (size_t at = 0; at < data.size(); at += sectorSize) {
            std::string sector = data.substr(at, sectorSize);
            // The last sector is filled up with zeros; the true length survives only in the
            // directory entry.
            sector.resize(sectorSize, '\0');
            target.push_back(sector);
            table.push_back(static_cast<uint32_t>(target.size()));
        }
        table.back() = endOfChain;
        return start;
    }
};

std::string directoryEntry(const std::u16string& name, uint8_t type, uint32_t right, uint32_t child,
                           uint32_t start, uint32_t size) {
    std::string entry(128, '\0');
    for (size_t i = 0; i < name.size() && i < 31; ++i)
        put16(entry, 2 * i, name[i]);
    // The length is in bytes and includes the closing zero: "1Table" gives 2 * (6 + 1) = 14.
    put16(entry, 0x40, static_cast<uint32_t>(2 * (name.size() + 1)));
    entry[0x42] = static_cast<char>(type);
    entry[0x43] = 1;
    put32(entry, 0x44, 0xFFFFFFFF);
    put32(entry, 0x48, right);
    put32(entry, 0x4C, child);
    put32(entry, 0x74, start);
    put32(entry, 0x78, size);
    return entry;
}

} // namespace

std::string compoundFile(const std::vector<CompoundStream>& streams) {
    SectorWriter writer;
    std::vector<std::string> miniSectors;
    std::vector<uint32_t> miniFat;
    std::vector<uint32_t> starts;
    for (const auto& stream : streams) {
        // The start number counts 64-byte mini sectors or 512-byte sectors, depending on this
        // choice; a reader tells which from the stream's size, so the bound must equal the one in
        // the header.
        starts.push_back(stream.bytes.size() < 4096
                             ? writer.addChain(stream.bytes, 64, miniSectors, miniFat)
                             : writer.addChain(stream.bytes, 512, writer.sectors, writer.fat));
    }
    std::string miniStream, miniFatBytes;
    for (const auto& sector : miniSectors)
        miniStream += sector;
    for (uint32_t next : miniFat)
        append32(miniFatBytes, next);
    // The mini sectors, joined, are themselves stored as an ordinary chain, whose start and size
    // go into the root entry.
    const uint32_t miniStreamStart = writer.addChain(miniStream, 512, writer.sectors, writer.fat);
    const uint32_t miniFatStart = writer.addChain(miniFatBytes, 512, writer.sectors, writer.fat);
    std::string directory = directoryEntry(u"Root Entry", 5, 0xFFFFFFFF, streams.empty() ? 0xFFFFFFFF : 1,
                                           miniStreamStart, static_cast<uint32_t>(miniStream.size()));
    for (size_t i = 0; i < streams.size(); ++i) {
        // Stream i is directory entry i + 1, as the root is entry 0. The root's child is entry 1,
        // and each stream links to the next as its right sibling: three streams give 1, 2, 3, then
        // none.
        const uint32_t right = i + 1 < streams.size() ? static_cast<uint32_t>(i + 2) : 0xFFFFFFFF;
        directory += directoryEntry(streams[i].name, 2, right, 0xFFFFFFFF, starts[i],
                                    static_cast<uint32_t>(streams[i].bytes.size()));
    }
    const uint32_t directoryStart = writer.addChain(directory, 512, writer.sectors, writer.fat);
    // The table's own sectors come last and are marked as such.
    size_t fatSectors = 1;
    // The table also needs entries for its own sectors, 4 bytes each. With 127 other sectors one
    // table sector is exactly full (128 * 4 = 512); with 128 a second is needed.
    while ((writer.sectors.size() + fatSectors) * 4 > fatSectors * 512)
        ++fatSectors;
    std::vector<uint32_t> fatSectorNumbers;
    for (size_t i = 0; i < fatSectors; ++i) {
        fatSectorNumbers.push_back(static_cast<uint32_t>(writer.sectors.size()));
        // Only reserves the number. The content is filled in below, once the table is complete,
        // since the table must already contain these entries.
        writer.sectors.emplace_back();
        writer.fat.push_back(0xFFFFFFFD);
    }
    // Pads to 128 entries per table sector; the added entries mark sectors that do not exist as
    // free.
    writer.fat.resize(fatSectors * 128, 0xFFFFFFFF);
    for (size_t i = 0; i < fatSectors; ++i) {
        std::string sector;
        for (size_t k = 0; k < 128; ++k)
            append32(sector, writer.fat[i * 128 + k]);
        writer.sectors[fatSectorNumbers[i]] = sector;
    }
    // The header takes up 512 bytes, so sector n starts at 512 * (n + 1) in the file.
    std::string header(512, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put16(header, 0x18, 0x3E);
    put16(header, 0x1A, 3);
    put16(header, 0x1C, 0xFFFE);
    // Sector sizes are written as powers of two: 2^9 = 512 here and 2^6 = 64 for mini sectors,
    // matching the sizes given to addChain.
    put16(header, 0x1E, 9);
    put16(header, 0x20, 6);
    put32(header, 0x2C, static_cast<uint32_t>(fatSectors));
    put32(header, 0x30, directoryStart);
    put32(header, 0x38, 4096);
    put32(header, 0x3C, miniFatStart);
    // Rounds up to whole sectors: 520 bytes count as 2, no bytes as 0.
    put32(header, 0x40, static_cast<uint32_t>(miniFatBytes.size() / 512 + (miniFatBytes.size() % 512 != 0)));
    put32(header, 0x44, endOfChain);
    // The header has room for 109 table sector numbers and no further list is written, so a
    // fixture must fit within 109 table sectors.
    for (size_t i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, i < fatSectors ? fatSectorNumbers[i] : 0xFFFFFFFF);
    std::string file = header;
    for (const auto& sector : writer.sectors)
        file += sector;
    return file;
}

std::string wordBinaryDocument(const std::vector<WordPiece>& pieces, size_t mainTextLength,
                               WordDocumentOptions options) {
    // File information: base, 14 shorts, 22 longs (ccpText is the fourth), 93 offset/length pairs.
    std::string word(32, '\0');
    put16(word, 0, 0xA5EC);
    put16(word, 2, 0x00C1);
    // 0x0200 tells the reader to look in 1Table. Clearing it points to another stream while the
    // table is still written to 1Table. The encrypted option sets only its flag; the text stays
    // plain.
    put16(word, 0x0A, (options.tableInWrongStream ? 0 : 0x0200) | (options.encrypted ? 0x0100 : 0));
    word += std::string("\x0E\x00", 2) + std::string(28, '\0');
    word += std::string("\x16\x00", 2);
    const size_t longs = word.size();
    word += std::string(88, '\0');
    word += std::string("\x5D\x00", 2);
    const size_t pairs = word.size();
    word += std::string(93 * 8 + 2, '\0');
    word.resize(1024, '\0');

    std::string positions, descriptors;
    uint32_t characters = 0;
    // One position more than there are pieces: pieces of 5 and 3 characters give 0, 5, 8.
    append32(positions, 0);
    for (const auto& piece : pieces) {
        const auto offset = static_cast<uint32_t>(word.size());
        for (char16_t c : piece.text) {
            if (piece.compressed) {
                word += static_cast<char>(c);
            } else {
                word.append(2, '\0');
                put16(word, word.size() - 2, c);
            }
        }
        characters += static_cast<uint32_t>(piece.text.size());
        append32(positions, characters);
        descriptors.append(2, '\0');
        // A compressed piece stores twice its byte offset with bit 30 set: offset 1024 becomes
        // 0x40000800. A UTF-16 piece stores the offset itself.
        append32(descriptors, piece.compressed ? (offset * 2) | 0x40000000 : offset);
        descriptors.append(2, '\0');
    }
    // At 4096 bytes or more the stream goes into ordinary sectors, not the mini stream.
    word.resize(std::max<size_t>(word.size(), 4096), '\0');
    put32(word, longs + 4 * 3, mainTextLength ? static_cast<uint32_t>(mainTextLength) : characters);

    // Five bytes stand before the 02 that introduces the piece table, so a reader has to step over
    // them to reach it.
    std::string table = std::string("\x01\x02\x00\xAA\xBB", 5) + "\x02";
    append32(table, static_cast<uint32_t>(positions.size() + descriptors.size()));
    table += positions + descriptors;
    // Pair 33 gives offset and length of this data within the table stream, which holds nothing
    // else.
    put32(word, pairs + 8 * 33, 0);
    put32(word, pairs + 8 * 33 + 4, static_cast<uint32_t>(table.size()));
    return compoundFile({{u"WordDocument", word}, {u"1Table", table}, {u"Data", std::string(10, 'd')}});
}

} // namespace vistrel::testing
