// Which query pieces mark a file name, and which characters they mark.
#include "UI/Results/ResultNameHighlight.h"

#include <QTest>

using namespace vistrel;

// Lets test data columns carry the vector inside a QVariant. The macro has to stand outside any
// namespace, hence the full type name.
Q_DECLARE_METATYPE(std::vector<vistrel::TextRange>)

class ResultNameHighlightTests : public QObject {
    Q_OBJECT

  private slots:
    void termsSkipNegationsFiltersAndPatterns_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("terms");
        // The colon, the exclamation mark and the star each rule out their word, which leaves repo
        // alone.
        QTest::newRow("filter, word, negation, pattern")
            << "ext:pdf repo !draft rep*rt" << QStringList{"repo"};
        QTest::newRow("question mark and colon anywhere") << "a?c x:y plain" << QStringList{"plain"};
        // Only whitespace splits the query, so the quoted phrase falls into two terms that each
        // keep one quotation mark.
        QTest::newRow("alternatives and quotes stay literal")
            << "a|b \"two words\"" << QStringList{"a|b", "\"two", "words\""};
        QTest::newRow("any whitespace separates") << " \tone\ntwo  " << QStringList{"one", "two"};
        QTest::newRow("blank") << "   " << QStringList{};
    }
    void termsSkipNegationsFiltersAndPatterns() {
        QFETCH(QString, query);
        QFETCH(QStringList, terms);
        QCOMPARE(highlightTerms(query), terms);
    }

    void marksTheFirstOccurrenceOfEachTerm_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::vector<TextRange>>("ranges");
        using Ranges = std::vector<TextRange>;
        // A range is a start and a length: {0, 4} marks the Repo of Report, and the later repo.txt
        // stays unmarked.
        QTest::newRow("first occurrence only, case-insensitive") << "ext:pdf repo !draft rep*rt"
                                                                 << "Report about repo.txt" << Ranges{{0, 4}};
        // rep covers 0 to 3 and report 0 to 6; two separate ranges would mark the same letters
        // twice.
        QTest::newRow("overlapping terms mark their union") << "rep report"
                                                            << "report.txt" << Ranges{{0, 6}};
        // ab ends at position 3, just where cd starts, so {1, 2} and {3, 2} become {1, 4}.
        QTest::newRow("touching terms join") << "ab cd"
                                             << "xabcdx" << Ranges{{1, 4}};
        // z is asked for first but found at 2, while a is at 0; the ranges follow the name, not
        // the query.
        QTest::newRow("separate terms stay apart, in name order") << "z a"
                                                                  << "a-z" << Ranges{{0, 1}, {2, 1}};
        QTest::newRow("missing term marks nothing") << "zebra"
                                                    << "notes.md" << Ranges{};
        QTest::newRow("pipe matches only literally") << "a|b"
                                                     << "a|b and ab" << Ranges{{0, 3}};
        // The seven characters of "photos-" come before the match. Positions count characters, not
        // UTF-8 bytes, so the three letters have length 3.
        QTest::newRow("non-ASCII case folding") << "ÉTÉ"
                                                << "photos-été.jpg" << Ranges{{7, 3}};
    }
    void marksTheFirstOccurrenceOfEachTerm() {
        QFETCH(QString, query);
        QFETCH(QString, name);
        QFETCH(std::vector<TextRange>, ranges);
        QVERIFY(highlightRanges(name, highlightTerms(query)) == ranges);
    }
};

// Only strings are handled here, so no display or GUI application is needed.
QTEST_GUILESS_MAIN(ResultNameHighlightTests)
#include "ResultNameHighlightTests.moc"
