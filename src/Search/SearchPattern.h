// A compiled ICU regular expression of a query. The compiled form is immutable and shared by
// every matching thread; each thread makes its own matcher from it.
#pragma once

#include <unicode/regex.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

struct SearchPattern {
    std::string source; // the pattern in ICU syntax
    bool caseSensitive = false;
    std::shared_ptr<const icu::RegexPattern> compiled;

    // Compiles with `caseInsensitive` exactly when caseSensitive is off, and no other option.
    static std::optional<SearchPattern> compile(std::string_view source, bool caseSensitive);

    bool operator==(const SearchPattern& other) const {
        return source == other.source && caseSensitive == other.caseSensitive;
    }
};

} // namespace vistrel
