/*
 * Pulls the main text out of a binary Word file in stages. The header of the WordDocument stream
 * gives the text length, the table stream to use and the place of the piece table in it. Each
 * piece then says where a run of characters lies in WordDocument and whether they take one byte or
 * two. The characters pass in order through BodyText, which replaces special ones and drops field
 * instructions. A failed check at one of these stages yields nothing rather than partial text.
 */
#include "Search/Readers/WordBinaryReader.h"

#include "Search/Readers/CompoundFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vistrel {

namespace {

constexpr uint64_t streamByteLimit = 32 * 1024 * 1024;
constexpr uint16_t wordIdentifier = 0xA5EC;
constexpr uint16_t encryptedFlag = 0x0100;
constexpr uint16_t tableStreamFlag = 0x0200;
constexpr size_t clxPairIndex = 33;      // fcClx/lcbClx among the file-offset pairs of Word 97
constexpr size_t mainTextCountIndex = 3; // ccpText among the 32-bit counts

// The caller must make sure that at + 1 lies inside the bytes. The unsigned casts prevent sign
// extension, so EC A5 reads as 0xA5EC.
uint16_t le16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}
uint32_t le32(std::string_view bytes, size_t at) {
    return le16(bytes, at) | static_cast<uint32_t>(le16(bytes, at + 2)) << 16;
}

// Single-byte text: Latin-1 apart from these code points of the Windows code page.
char16_t compressedCharacter(uint8_t byte) {
    static constexpr std::array<char16_t, 32> high = {
        0x0080, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};
    // Byte 0x93 takes entry 19, U+201C; 0xE9 lies outside the table and stays U+00E9.
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<char16_t>(byte);
}

// Turns the special characters of the main text into plain text; field instructions are skipped.
class BodyText {
  public:
    bool isFull() const { return text_.length() >= documentTextLimit; }

    void append(char16_t c) {
        // Field marks are handled before the visibility test, because nested fields must be
        // tracked inside hidden instructions too.
        switch (c) {
        case 0x13:
            openField();
            return;
        case 0x14:
            showFieldResult();
            return;
        case 0x15:
            closeField();
            return;
        default:
            break;
        }
        // Text shows only when no enclosing field is in its instruction. For 0x13 PAGE 0x14 7 0x15
        // only the result, 7, is kept; a result nested in another field's instruction stays
        // hidden.
        if (openInstructions_ > 0) return;
        switch (c) {
        case 0x0D:
        case 0x0B:
        case 0x0C:
            text_.append(u'\n');
            return;
        case 0x07:
            text_.append(u'\t');
            return;
        case 0x1E:
            text_.append(u'-');
            return;
        case 0x01:
        case 0x08:
        case 0x1F:
            return; // object anchors and optional hyphens
        default:
            text_.append(c);
        }
    }

    DocumentText finish() {
        text_.truncate(documentTextLimit);
        return std::move(text_);
    }

  private:
    // A field begins with its instruction, then may show a result; fields nest.
    void openField() {
        fieldInInstruction_.push_back(true);
        ++openInstructions_;
    }
    void showFieldResult() {
        // A separator outside a field, or a second one in the same field, is ignored, so the
        // counter cannot drop below zero.
        if (fieldInInstruction_.empty() || !fieldInInstruction_.back()) return;
        fieldInInstruction_.back() = false;
        --openInstructions_;
    }
    void closeField() {
        if (fieldInInstruction_.empty()) return;
        // A field closed without a separator had no result, so its instruction is still counted
        // and has to be taken off here.
        if (fieldInInstruction_.back()) --openInstructions_;
        fieldInInstruction_.pop_back();
    }

    DocumentText text_;
    std::vector<bool> fieldInInstruction_;
    // Equals the number of true entries in fieldInInstruction_, which saves searching the stack
    // for every character.
    size_t openInstructions_ = 0;
};

struct FileInformation {
    bool usesTable1 = false;
    uint32_t mainTextLength = 0;
    uint32_t clxOffset = 0;
    uint32_t clxLength = 0;
};

std::optional<FileInformation> readFileInformation(std::string_view word) {
    if (word.size() < 34 || le16(word, 0) != wordIdentifier) return std::nullopt;
    const uint16_t flags = le16(word, 0x0A);
    if (flags & encryptedFlag) return std::nullopt;
    // The header holds three arrays in a row, each preceded by its 16-bit count, so positions are
    // computed from the counts. With 14 shorts and 22 longs, the longs start at 64, the pairs at
    // 154 and the wanted pair at 154 + 8 * 33 = 418.
    size_t at = 32;
    const size_t shortCount = le16(word, at);
    at += 2 + 2 * shortCount;
    if (at + 2 > word.size()) return std::nullopt;
    const size_t longCount = le16(word, at);
    const size_t longs = at + 2;
    at = longs + 4 * longCount;
    // The count must exceed the index, or the read below would land beyond the array.
    if (longCount <= mainTextCountIndex || at + 2 > word.size()) return std::nullopt;
    const size_t pairCount = le16(word, at);
    const size_t pairs = at + 2;
    if (pairCount <= clxPairIndex || pairs + 8 * pairCount > word.size()) return std::nullopt;
    return FileInformation{.usesTable1 = (flags & tableStreamFlag) != 0,
                           .mainTextLength = le32(word, longs + 4 * mainTextCountIndex),
                           .clxOffset = le32(word, pairs + 8 * clxPairIndex),
                           .clxLength = le32(word, pairs + 8 * clxPairIndex + 4)};
}

// The piece table: character positions and where each piece's characters lie in the WordDocument stream.
std::optional<std::string_view> pieceTable(std::string_view clx) {
    size_t at = 0;
    while (at < clx.size() && clx[at] == 0x01) { // property modifiers before the table
        if (at + 3 > clx.size()) return std::nullopt;
        // Skips the marker byte, the 16-bit length and that many bytes; overshooting the end is
        // caught by the check after the loop.
        at += 3 + le16(clx, at + 1);
    }
    if (at + 5 > clx.size() || clx[at] != 0x02) return std::nullopt;
    const uint32_t length = le32(clx, at + 1);
    // n pieces take n + 1 positions of 4 bytes and n descriptors of 8, or 12n + 4 bytes: 28 means
    // two pieces. The subtraction cannot wrap, as the check above ensured five bytes.
    if (length > clx.size() - at - 5 || length < 4 || (length - 4) % 12 != 0) return std::nullopt;
    return clx.substr(at + 5, length);
}

} // namespace

std::optional<DocumentText> wordBinaryDocumentText(std::string_view fileBytes) {
    const auto file = CompoundFile::parse(fileBytes);
    if (!file) return std::nullopt;
    const auto word = file->rootStream(u"WordDocument", streamByteLimit);
    if (!word) return std::nullopt;
    const auto information = readFileInformation(*word);
    if (!information) return std::nullopt;
    const auto table = file->rootStream(information->usesTable1 ? u"1Table" : u"0Table", streamByteLimit);
    // Comparing the length with what remains after the offset avoids a 32-bit sum that could wrap.
    if (!table || information->clxOffset > table->size() ||
        information->clxLength > table->size() - information->clxOffset)
        return std::nullopt;
    // The result is a view into `table`, which must therefore outlive the loop below.
    const auto pieces =
        pieceTable(std::string_view(*table).substr(information->clxOffset, information->clxLength));
    if (!pieces) return std::nullopt;

    const size_t pieceCount = (pieces->size() - 4) / 12;
    const size_t descriptors = 4 * (pieceCount + 1);
    BodyText text;
    for (size_t i = 0; i < pieceCount && !text.isFull(); ++i) {
        const uint32_t start = le32(*pieces, 4 * i);
        // Cutting at the main text length leaves out characters stored after it. Pieces beyond it
        // become empty and are skipped, which also keeps end - start from wrapping.
        const uint32_t end = std::min(le32(*pieces, 4 * (i + 1)), information->mainTextLength);
        if (start >= end) continue;
        // The file position follows the first two bytes of the descriptor.
        const uint32_t position = le32(*pieces, descriptors + 8 * i + 2);
        const bool compressed = position & 0x40000000;
        // Bit 30 marks single-byte text, whose stored position is doubled: 0x40000800 means byte
        // 1024, while 0x00000800 means byte 2048 with two bytes per character.
        const uint64_t offset = compressed ? (position & 0x3FFFFFFF) / 2 : (position & 0x3FFFFFFF);
        const uint64_t bytes = static_cast<uint64_t>(end - start) * (compressed ? 1 : 2);
        // Both operands are 64-bit, so the sum cannot wrap, and this one check covers every read
        // in the loop below.
        if (offset + bytes > word->size()) return std::nullopt;
        for (uint64_t k = 0; k < end - start && !text.isFull(); ++k) {
            text.append(compressed ? compressedCharacter(static_cast<uint8_t>((*word)[offset + k]))
                                   : static_cast<char16_t>(le16(*word, offset + 2 * k)));
        }
    }
    return text.finish();
}

} // namespace vistrel
