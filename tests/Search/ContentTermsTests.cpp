#include "Search/ContentSearchEngine.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

struct TermsCase {
    std::string query;
    std::vector<std::string> terms;
};

TEST(ContentTerms, ExtractsTermsFromQueries) {
    const std::vector<TermsCase> cases = {
        {"", {}},
        {" \t\n ", {}},
        {"invoice", {"invoice"}},
        {"  Invoice   Rossi\n", {"Invoice", "Rossi"}},
        {"a invoice", {"invoice"}}, // one character is no term
        {"é invoice", {"invoice"}}, // one character written as two code points
        {"!draft ext:pdf size:>1mb rep*rt rep?rt a|b report", {"report"}},
        {"content:\"alpha beta\"", {"alpha", "beta"}}, // quotes do not group words
        {"CONTENT:Alpha", {"Alpha"}},
        {"content:a:b content:x*", {"a:b", "x*"}}, // a content value is kept whole
        {"content:x content:", {}},
        {"\"quoted\" \"\"\"x\"\"", {"quoted"}},
        {"dup dup", {"dup", "dup"}},
        {"città\u2003perché", {"città", "perché"}}, // any Unicode white space separates
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentSearchEngine::extractContentTerms(c.query), c.terms) << c.query;
}

} // namespace
} // namespace vistrel
