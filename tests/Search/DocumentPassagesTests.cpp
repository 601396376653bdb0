/*
 * Checks the short passage that goes with a content hit. The first test calls snippetAround on
 * plain strings to fix the size of the window, its marks and the folding of white space. The
 * second writes documents to a temporary folder and calls extractSnippet on them, so the bytes go
 * through a format reader before a passage is cut. Both walk a table in which an empty optional
 * means that no passage is expected.
 */
#include "Search/ContentSearchEngine.h"

#include "ContentFixtures.h"
#include "DocumentFixtures.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using namespace vistrel::testing;

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct PassageCase {
    std::string term;
    std::string text;
    std::optional<std::string> passage;
};

TEST(Passages, WindowAroundTheFirstOccurrence) {
    // The window holds 70 characters before the term and 90 after it, so these runs fill it
    // exactly and no mark appears. One more character on either side falls outside and brings the
    // ellipsis on that side.
    const std::string a70 = repeated("a", 70), b90 = repeated("b", 90);
    const std::string e70 = repeated("e\u0301", 70); // 70 characters of two code points each
    const std::vector<PassageCase> cases = {
        {"alpha", "alpha beta", "alpha beta"},
        {"target", a70 + "TARGET" + b90, a70 + "TARGET" + b90},
        {"target", "a" + a70 + "target" + b90 + "b", "\u2026 " + a70 + "target" + b90 + " \u2026"},
        {"target", e70 + "target", e70 + "target"},
        {"target", "z" + e70 + "target", "\u2026 " + e70 + "target"},
        {"caffe", "Un CAFFÈ, grazie", "Un CAFFÈ, grazie"}, // case and accents ignored
        {"PERCHÉ", "perche no", "perche no"},
        {"target", "one target one target", "one target one target"},
        {"b", "a\r\n\t  b\u2003\u2003c\n\n", "a b c"}, // white space folded and trimmed
        {"target", "x" + repeated(" ", 70) + "target" + repeated("\n", 90) + "y",
         "\u2026 target \u2026"}, // marks follow the window, not the trimming
        {"absent", "some text", std::nullopt},
        {"x", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentSearchEngine::snippetAround(c.term, c.text), c.passage)
            << c.term << " in " << c.text;
}

SearchResultItem itemFor(const std::string& folder, const std::string& name) {
    SearchResultItem item;
    item.parentPath = folder;
    item.name = name;
    // In "a.pdf" the last dot is at 1, so the extension starts at 2. A name without a dot would
    // give the whole name, because npos + 1 wraps to 0.
    item.ext = name.substr(name.rfind('.') + 1);
    item.matchedInContent = true;
    return item;
}

struct SnippetCase {
    std::string name;
    std::string bytes;
    std::string query;
    std::optional<std::string> passage;
};

TEST(Passages, ExtractSnippetByFormat) {
    std::vector<std::vector<std::string>> manyPages(80, {"filler"});
    manyPages.push_back({"deep inside"});
    // The word in the second argument is on neither page, only in the raw bytes. The check after
    // the loop relies on that.
    const std::string pdf =
        pdfWithPages({{"Primo foglio"}, {"Secondo foglio con la fattura"}}, "solocommento");
    // The 100 letters keep "alpha" out of the window around "beta", so the passage shows which of
    // the two terms was used.
    const std::string longText = "alpha" + repeated("x", 100) + "beta";
    const std::vector<SnippetCase> cases = {
        {"a.pdf", pdf, "fattura", "[Pag. 2] Secondo foglio con la fattura"},
        {"a.pdf", pdf, "content:PRIMO", "[Pag. 1] Primo foglio"},
        {"a.ai", pdf, "foglio", "[Pag. 1] Primo foglio"},
        {"many.pdf", pdfWithPages(manyPages), "inside", "[Pag. 81] deep inside"}, // no page limit here
        {"a.rtf", R"({\rtf1 {\*\generator nascosto;}Testo visibile})", "visibile", "Testo visibile"},
        {"a.rtf", R"({\rtf1 {\*\generator nascosto;}Testo visibile})", "nascosto", std::nullopt},
        {"a.docx", docxWithBody("<w:p><w:r><w:t>Contratto firmato</w:t></w:r></w:p>"), "firmato",
         "Contratto firmato"},
        {"b.docx", docxWithBody("<w:p><w:r><w:t>" + repeated("a", 70) + "firmato</w:t></w:r></w:p>"),
         "firmato", repeated("a", 70) + "firmato"}, // nothing precedes the first paragraph
        {"a.doc", "plain words in a doc", "words", "plain words in a doc"}, // the reader fails: raw bytes
        {"b.doc", wordBinaryDocument({{u"Primo paragrafo\rSecondo\x07paragrafo\r"}}), "secondo",
         "Primo paragrafo Secondo paragrafo"},
        {"a.txt", "Perché no?\nEcco", "perche", "Perché no? Ecco"},
        {"a.txt", longText, "beta alpha", "\u2026 " + repeated("x", 70) + "beta"}, // the first term only
        {"a.txt", "some text", "ext:txt !draft x", std::nullopt},
        {"e.txt", "", "text", std::nullopt},
        {"missing.txt", "", "text", std::nullopt},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        // The missing file is left unwritten to test a path that does not exist, while "e.txt" is
        // written with no bytes. Neither gives a passage.
        if (c.name != "missing.txt") folder.write(c.name, c.bytes);
        EXPECT_EQ(ContentSearchEngine::extractSnippet(itemFor(folder.path(), c.name), c.query), c.passage)
            << c.name << " " << c.query;
    }
    // A PDF whose pages lack the term falls back to its raw bytes.
    const auto raw = ContentSearchEngine::extractSnippet(itemFor(folder.path(), "a.pdf"), "solocommento");
    ASSERT_TRUE(raw);
    // The match lies deep in the file, so the passage opens with the mark. Only the text next to
    // the term is compared.
    EXPECT_TRUE(raw->starts_with("\u2026 ") && raw->find("endobj % solocommento xref") != std::string::npos)
        << *raw;
}

} // namespace
} // namespace vistrel
