/*
 * Checks which documents a content search finds, by running fileContainsTerms on files whose bytes
 * the tests build themselves. Tables of name, bytes, terms and expected answer go to
 * expectFileCases, which writes and searches one file after another; where the exact text matters,
 * the RTF and body XML readers are called directly. Beside well-formed PDF, zip-based, Word binary
 * and RTF documents there are misnamed ones, which are read by their content, and damaged ones,
 * which have to end in a plain miss.
 */
#include "Search/ContentSearchEngine.h"
#include "Search/Readers/RtfTextReader.h"
#include "Search/Readers/ZipXmlDocumentReader.h"

#include "ContentFixtures.h"
#include "DocumentFixtures.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using namespace vistrel::testing;

// Overwrites four bytes with the value, lowest byte first, as compound files store their numbers.
// The string must already reach past at + 3, since nothing here makes it longer.
void put32At(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    // toUTF8String appends to out and returns a reference to it; the return type makes a copy, so
    // nothing refers to the local string afterwards.
    return text.toUTF8String(out);
}

struct FileCase {
    std::string name;
    std::string bytes;
    // All of these must be in the document for a hit. The list needs at least one term, because
    // the failure message reads the first.
    std::vector<std::string> terms;
    bool found;
};

void expectFileCases(const std::vector<FileCase>& cases) {
    TempFolder folder;
    for (const auto& c : cases) {
        // The file is written just before it is searched, so cases can reuse a name with the same
        // or other bytes.
        const std::string path = folder.write(c.name, c.bytes);
        const std::string ext = c.name.substr(c.name.rfind('.') + 1);
        EXPECT_EQ(ContentSearchEngine::fileContainsTerms(path, ext, c.terms), c.found)
            << c.name << " " << c.terms[0];
    }
}

TEST(PdfReader, ReadsTheTextOfTheFirstEightyPages) {
    const std::string twoPages = pdfWithPages({{"Relazione annuale"}, {"Bilancio consuntivo"}}, "rawonly");
    // Page 81 is the first one past the limit. "filler" must be found and "lastpage" must not,
    // which pins the limit to the page.
    std::vector<std::vector<std::string>> eightyOne(80, {"filler"});
    eightyOne.push_back({"lastpage"});
    expectFileCases({
        {"two.pdf", twoPages, {"RELAZIONE", "consuntivo"}, true}, // terms on different pages
        {"two.pdf", twoPages, {"relazione", "assente"}, false},
        {"two.pdf", twoPages, {"rawonly"}, false}, // a PDF's raw bytes are not tried
        {"two.ai", twoPages, {"rawonly"}, true},   // an Illustrator file's are
        {"two.ai", twoPages, {"bilancio"}, true},
        {"many.pdf", pdfWithPages(eightyOne), {"filler"}, true},
        {"many.pdf", pdfWithPages(eightyOne), {"lastpage"}, false},
        {"half.pdf", twoPages.substr(0, twoPages.size() / 2), {"consuntivo"}, false},
        {"notpdf.pdf", "just text consuntivo", {"consuntivo"}, false},
        {"notpdf.ai", "just text consuntivo", {"consuntivo"}, true},
    });
}

TEST(ZipXmlReader, ReadsDocxAndOdtBodiesWhateverTheirNames) {
    // "Fattura" is split over two runs and has to come out as one word, and the table cell counts
    // as body text. The deleted text and the field instruction use elements of their own, which
    // must stay out of the result.
    const std::string docx = docxWithBody(
        "<w:p><w:r><w:t>Fat</w:t></w:r><w:r><w:t>tura</w:t></w:r><w:r><w:tab/><w:t xml:space=\"preserve\"> "
        "numero 7</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cella</w:t></w:r></w:p></w:tc></w:tr>"
        "</w:tbl><w:p><w:del><w:r><w:delText>cancellato</w:delText></w:r></w:del><w:r><w:instrText>HYPERLINK"
        "</w:instrText></w:r></w:p>");
    // The text:s element stands for three spaces, so the first paragraph reads "uno   duetre" with
    // the span joined on. The annotation inside that paragraph and the tracked deletion, with its
    // author's name, must not be searched.
    const std::string odt = odtWithText(
        "<text:h>Titolo</text:h><text:p>uno<text:s text:c=\"3\"/>due<text:span>"
        "tre</text:span><office:annotation><text:p>nota</text:p></office:annotation>"
        "</text:p><text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>"
        "<office:change-info><dc:creator>Bianchi</dc:creator></office:change-info>"
        "<text:p>cancellato</text:p></text:deletion></text:changed-region></text:tracked-changes>");
    expectFileCases({
        {"a.docx", docx, {"fattura", "numero", "cella"}, true},
        {"a.docx", docx, {"cancellato"}, false},
        {"a.docx", docx, {"hyperlink"}, false},
        {"a.doc", docx, {"fattura"}, true}, // the reader looks at the bytes, not the name
        {"b.odt", odt, {"titolo", "uno   duetre"}, true},
        {"b.odt", odt, {"nota"}, false},
        {"b.odt", odt, {"cancellato"}, false}, // deleted text of a tracked change
        {"b.odt", odt, {"bianchi"}, false},
        {"b.docx", odt, {"titolo"}, true},
        {"binary.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 fattura", 16), {"fattura"}, false},
        {"plain.doc", "fattura in plain text", {"fattura"}, false},
    });
    const auto text =
        bodyTextFromXml("<w:document><w:body><w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>"
                        "<w:p><w:r><w:t>c</w:t></w:r></w:p></w:body></w:document>",
                        BodyXmlKind::wordprocessingML);
    ASSERT_TRUE(text);
    EXPECT_EQ(utf8(*text), "a\nb\nc\n"); // paragraphs end with a line feed
}

// The body starts with the searched word and goes on with 64 MiB of spaces. As the word comes
// first, a reader that merely cut the text at some length would still find it; the expected miss
// means that the whole document is refused.
std::string zipBomb() {
    return zipPackage({{"word/document.xml", "<w:document><w:body><w:p><w:r><w:t>bomba" +
                                                 std::string(64 * 1024 * 1024, ' ') +
                                                 "</w:t></w:r></w:p></w:body>"
                                                 "</w:document>"}});
}

TEST(ZipXmlReader, HostilePackagesNeverHitOrHang) {
    const std::string docx = docxWithBody("<w:p><w:r><w:t>segreto</w:t></w:r></w:p>");
    std::string badDirectory = docx;
    // These four bytes open the record that ends a zip archive and leads to its directory. The
    // search runs from the back because that record is the last one.
    badDirectory.replace(badDirectory.rfind("PK\x05\x06"), 4, "XXXX");
    std::string wrongDirectoryOffset = docx;
    // Without an archive comment the end record has 22 bytes, so the sixth byte from the end is
    // its byte 16, the lowest of the directory's offset. The exclusive or with a nonzero value is
    // sure to change it.
    wrongDirectoryOffset[wrongDirectoryOffset.size() - 6] ^= 0x55;
    // The body holds nothing but an entity that expands to 7 times 6, or 42, copies of the word. A
    // hit would therefore mean that the reader expanded entities declared by the document.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY a \"segreto\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]><w:document><w:body><w:p><w:r><w:t>&c;</w:t></w:r></w:p>"
        "</w:body></w:document>";
    // Nests 200,000 paragraphs around a single run. An opening tag has 5 characters and a closing
    // one 6, so half of the string ends among the closing tags, after the run: the "unclosed" case
    // contains its word and is still a miss, because the XML never ends properly.
    std::string deep = "<w:document><w:body>";
    for (int i = 0; i < 200000; ++i)
        deep += "<w:p>";
    deep += "<w:r><w:t>profondo</w:t></w:r>";
    for (int i = 0; i < 200000; ++i)
        deep += "</w:p>";
    deep += "</w:body></w:document>";
    expectFileCases({
        {"cut.docx", docx.substr(0, docx.size() / 2), {"segreto"}, false},
        {"baddir.docx", badDirectory, {"segreto"}, false},
        {"badoffset.docx", wrongDirectoryOffset, {"segreto"}, false},
        {"bomb.docx", zipBomb(), {"bomba"}, false},
        {"laughs.docx", zipPackage({{"word/document.xml", laughs}}), {"segreto"}, false},
        {"deep.docx", zipPackage({{"word/document.xml", deep}}), {"profondo"}, true}, // no recursion
        {"unclosed.docx",
         zipPackage({{"word/document.xml", deep.substr(0, deep.size() / 2)}}),
         {"profondo"},
         false},
        {"notxml.odt", zipPackage({{"content.xml", "\x01\x02 not xml"}}), {"not"}, false},
        {"empty.docx", std::string("PK\x05\x06") + std::string(18, '\0'), {"x"}, false},
    });
}

// Long documents are read whole up to 32 MiB of decoded text (two bytes per UTF-16 unit), whatever
// their format; text beyond that bound is not searched.
TEST(DocumentReaders, ReadLongDocumentsWholeUpToTheTextBound) {
    constexpr size_t unitsInBound = 32 * 1024 * 1024 / 2;
    const std::string line = "riga di testo qualunque, senza il termine cercato "; // 50 characters
    auto filler = [&](size_t characters) {
        std::string text;
        text.reserve(characters + line.size());
        // Adds whole lines, so the result can be up to 49 characters longer than asked, which the
        // reserve above allows for.
        while (text.size() < characters)
            text += line;
        return text;
    };
    auto docx = [](const std::string& text) {
        return docxWithBody("<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>");
    };
    // The filler is 96,000 whole lines, or 9.6 million bytes once decoded, well below the bound.
    const std::string early = filler(4'800'000) + "ippopotamo ";
    // The request for 16,778,216 characters is rounded up to 16,778,250, so the word starts 1,034
    // units past the bound. The filler is ASCII, one unit for each byte.
    const std::string late = filler(unitsInBound + 1000) + "ippopotamo ";
    expectFileCases({
        {"long.docx", docx(early), {"ippopotamo"}, true},
        {"long.rtf", "{\\rtf1\\ansi " + early + "}", {"ippopotamo"}, true},
        {"past.docx", docx(late), {"ippopotamo"}, false},
        {"past.rtf", "{\\rtf1\\ansi " + late + "}", {"ippopotamo"}, false},
    });
}

// Hex escapes are split from the letters after them, which would otherwise extend them.
const std::vector<WordPiece> wordPieces = {{u"Relazione sul \x93"
                                            u"bilancio\x94\r\x13 HYPERLINK \"x\" \x14"
                                            u"collegamento\x15 e \x13 REF \x13 X \x14y\x15\x15"
                                            u"fine\r"},
                                           {u"Citt\u00e0 gi\u00e0\x07\u20ac uno\x0b", false},
                                           {u"nota a pi\u00e8 di pagina"}};

TEST(WordBinaryReader, ReadsTheMainTextOfTheTwoKindsOfPieces) {
    // The second argument is the length of the main text in UTF-16 units. Counting only the first
    // two pieces leaves the note in the third outside it. In the first piece \x13 opens a field,
    // \x14 ends its instruction and \x15 closes it; the REF field has no \x14 of its own, so even
    // the "y" shown by the field nested in it stays hidden.
    const std::string doc =
        wordBinaryDocument(wordPieces, wordPieces[0].text.size() + wordPieces[1].text.size());
    expectFileCases({
        {"a.doc", doc, {"\u201cbilancio\u201d", "collegamento", "città", "€ uno"}, true},
        {"a.doc", doc, {"collegamento e fine"}, true}, // a field nested in an instruction stays hidden
        {"a.doc", doc, {"hyperlink"}, false},          // field instructions are not text
        {"a.doc", doc, {"ref"}, false},
        {"a.doc", doc, {"nota"}, false}, // beyond the main text
        {"a.docx", doc, {"fine"}, true},
    });
}

TEST(WordBinaryReader, DamagedOrUnsupportedDocumentsAreNoHits) {
    const std::string doc = wordBinaryDocument(wordPieces);
    std::string cyclic = doc; // the directory's sector points at itself in the table, the file's last sector
    // Offset 0x30 of the header holds the number of the directory's first sector. Its lowest byte
    // is enough while that number is below 256, and the cast keeps a byte above 127 from turning
    // negative.
    const uint32_t directory = static_cast<uint8_t>(doc[0x30]);
    // Entries of the sector table take four bytes each, so sector 3, for example, has its entry at
    // byte 12 of the last 512. A reader that followed the chain without a limit would never come
    // to its end.
    put32At(cyclic, doc.size() - 512 + 4 * directory, directory);
    std::string badPieces = doc; // the piece table's length no longer fits
    // The length of 5 is given because the sequence contains a zero byte, where a plain C string
    // would stop. The fixture must contain the sequence: with npos the index would wrap to 5 and
    // damage the file's signature instead.
    badPieces[badPieces.find(std::string("\x01\x02\x00\xAA\xBB", 5)) + 6] = '\x7F';
    expectFileCases({
        {"cut.doc", doc.substr(0, doc.size() / 2), {"bilancio"}, false},
        {"cyclic.doc", cyclic, {"bilancio"}, false},
        {"pieces.doc", badPieces, {"bilancio"}, false},
        {"locked.doc", wordBinaryDocument(wordPieces, 0, {.encrypted = true}), {"bilancio"}, false},
        {"table0.doc", wordBinaryDocument(wordPieces, 0, {.tableInWrongStream = true}), {"bilancio"}, false},
        {"notdoc.doc", compoundFile({{u"Other", "bilancio"}}), {"bilancio"}, false},
    });
}

struct RtfCase {
    std::string rtf;
    std::string text;
};

TEST(RtfReader, ReadsVisibleText) {
    const std::vector<RtfCase> cases = {
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}\f0 Hello \b bold\b0  world\par next})",
         "Hello bold world\nnext"},
        {R"({\rtf1\ansi caf\'e9 cr\'E8me})", "café crème"},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8)", "При"},
        {R"({\rtf1\ansi\ansicpg932 \'82\'a0})", "あ"},
        {R"({\rtf1\uc1 \u8364?uro \u-3913?})", "€uro \uf0b7"},
        {R"({\rtf1\uc2 \u8364\'80\'80x{\uc0 \u8364 y}\u8364 ??z})", "€x€y€z"},
        {R"({\rtf1{\*\generator Writer;}{\*\unknown hidden}{\info{\title T}}text})", "text"},
        {R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
        {R"({\rtf1 a\tab b\line c\~d\emdash e\{f\}\\})", "a\tb\nc\u00a0d\u2014e{f}\\"},
        {R"({\rtf1 x{\pict\bin4 }}}}}y})", "xy"},
        {R"({\rtf1 open {group never closed)", "open group never closed"},
        {R"({\rtf1 closed}}} after})", "closed after"},
        {R"({\rtf1 trailing\)", "trailing"},
        {R"({\rtf1 bad\'zz hex\'4)", "badzz hex4"},
        {"{\\rtf1 a\\\r\nb}", "a\nb"},
    };
    for (const auto& c : cases) {
        const auto text = rtfText(c.rtf);
        // Stops the test when there is no text, since the next line dereferences it.
        ASSERT_TRUE(text) << c.rtf;
        EXPECT_EQ(utf8(*text), c.text) << c.rtf;
    }
}

TEST(RtfReader, RejectsWhatIsNotRtfAndRunawayNesting) {
    EXPECT_FALSE(rtfText("plain text"));
    EXPECT_FALSE(rtfText(""));
    // One group left open is accepted, as the cases above show, but nesting this deep makes the
    // reader give up. "plain.rtf" below holds its word as raw bytes and is still a miss, so this
    // search does not fall back to them.
    EXPECT_FALSE(rtfText("{\\rtf1" + std::string(100000, '{')));
    expectFileCases({
        {"a.rtf", R"({\rtf1\ansi Contratto di affitto})", {"contratto", "AFFITTO"}, true},
        {"a.rtf", R"({\rtf1\ansi Contratto di affitto})", {"vendita"}, false},
        {"a.doc", R"({\rtf1\ansi Contratto})", {"contratto"}, true},
        {"plain.rtf", "Contratto", {"contratto"}, false},
    });
}

} // namespace
} // namespace vistrel
