// The query terms that the results table marks in file names, and where they occur.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vistrel {

// The whitespace-separated pieces of a query that mark names. Negations (a leading "!"), field
// filters and wildcard patterns (any ":", "*" or "?") mark nothing; every other piece is taken
// literally, "|" and quotes included.
QStringList highlightTerms(QStringView query);

struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextRange&) const = default;
};

// The first case-insensitive occurrence of each term in `name`, overlapping or touching
// occurrences merged, in ascending order.
std::vector<TextRange> highlightRanges(QStringView name, const QStringList& terms);

} // namespace vistrel
