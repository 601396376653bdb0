/*
 * Splits a query into the literal terms worth marking, then finds them in a name as sorted ranges
 * that neither overlap nor touch.
 */
#include "UI/Results/ResultNameHighlight.h"

#include <algorithm>

namespace vistrel {

QStringList highlightTerms(QStringView query) {
    QStringList terms;
    qsizetype i = 0;
    while (i < query.size()) {
        while (i < query.size() && query[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < query.size() && !query[i].isSpace())
            ++i;
        const QStringView piece = query.sliced(start, i - start);
        // Trailing whitespace in the query leaves an empty piece here.
        if (piece.isEmpty() || piece.startsWith(u'!')) continue;
        if (piece.contains(u':') || piece.contains(u'*') || piece.contains(u'?')) continue;
        terms.append(piece.toString());
    }
    return terms;
}

std::vector<TextRange> highlightRanges(QStringView name, const QStringList& terms) {
    std::vector<TextRange> found;
    for (const QString& term : terms) {
        const qsizetype at = name.indexOf(term, 0, Qt::CaseInsensitive);
        if (at >= 0) found.push_back({at, term.size()});
    }
    // Ordered by start, each range has to be compared only with the last merged one.
    std::sort(found.begin(), found.end(),
              [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    std::vector<TextRange> merged;
    for (const TextRange& range : found) {
        if (!merged.empty() && range.start <= merged.back().start + merged.back().length) {
            TextRange& last = merged.back();
            // The max keeps a range inside the last one from shrinking it. For "report", the terms
            // "rep" and "port" give {0, 3} and {2, 4}, merged to max(3, 6) - 0 = 6.
            last.length = std::max(last.start + last.length, range.start + range.length) - last.start;
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

} // namespace vistrel
