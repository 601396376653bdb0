/*
 * Checks that failures the application otherwise ignores leave a line in the debug log, but only
 * once logging is switched on. initTestCase() installs the log and a message handler that collects
 * messages in captured. Both tests run the same failures from failures(), first with the default
 * filter rules and then with the vistrel categories enabled. Filter rules and captured are shared
 * by the whole process, so each test sets the rules and clears the list before it looks.
 */
#include "AppModel/DebugLog.h"

#include "Indexing/IndexCache.h"
#include "Indexing/ParallelScan.h"
#include "Search/ContentSearchEngine.h"
#include "Search/SearchEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <string>

using namespace vistrel;

namespace {

struct Line {
    QString category;
    QString text;
};

// Has to be global, because a Qt message handler is a plain function and cannot carry state of its
// own.
QList<Line> captured;

void capture(QtMsgType, const QMessageLogContext& context, const QString& text) {
    captured.append({QString::fromUtf8(context.category), text});
}

} // namespace

class DebugLogTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Failures that the application ignores, one of each area, made for real.
    struct Failure {
        const char* name;
        const char* category;
        QString mentions; // what the line names
        std::function<void()> cause;
    };
    // The causes run after this function has returned, so the lambdas hold their paths by value.
    // Each call writes the broken document anew.
    QList<Failure> failures() {
        const QString missing = dir_.path() + "/missing";
        const QString document = dir_.path() + "/broken.docx";
        QFile file(document);
        // The first four bytes are the signature of a zip file, so the document looks like a
        // package at first but cannot be read as one.
        if (file.open(QIODevice::WriteOnly)) file.write("PK\x03\x04 not a zip package");
        file.close();
        return {
            {"unreadable folder", "vistrel.index", missing,
             [missing] {
                 ParallelScan scan({missing.toStdString()}, false, "/nonexistent-home");
                 scan.run(std::atomic<bool>(false), [] {});
             }},
            {"cache write", "vistrel.index", missing,
             [missing] {
                 // The parent folder is never created, so the cache file cannot be written.
                 writeIndexCache(SnapshotBuilder().add("/a", "b").build(),
                                 (missing + "/x.cache").toStdString());
             }},
            {"rejected document", "vistrel.content", document,
             [document] {
                 ContentSearchEngine::fileContainsTerms(document.toStdString(), "docx", {"word"});
             }},
            {"regex budget", "vistrel.search", "64 names",
             [] {
                 SnapshotBuilder builder;
                 // Each name is 40 times "a" followed by a "b", which keeps the pattern from
                 // matching and makes its nested repetition try a huge number of splits. With 70
                 // names there are more than the 64 that the logged line has to mention.
                 for (int i = 0; i < 70; ++i)
                     builder.add("/slow", std::string(40, 'a') + "b" + std::to_string(i));
                 SearchOptions options;
                 options.query = "regex:^(a+)+$";
                 SearchEngine().search(builder.build(), options);
             }},
        };
    }

  private slots:
    void initTestCase() {
        installDebugLog();
        qInstallMessageHandler(capture);
    }

    void silentUntilSwitchedOn() {
        // An empty rule set brings back the defaults, under which these categories must stay
        // silent.
        QLoggingCategory::setFilterRules(QString());
        captured.clear();
        for (const Failure& failure : failures())
            failure.cause();
        QVERIFY(captured.isEmpty());
    }

    void oneLineInItsCategoryWhenSwitchedOn() {
        QLoggingCategory::setFilterRules(QStringLiteral("vistrel.*=true"));
        for (const Failure& failure : failures()) {
            // Cleared for each failure, so that the first captured line belongs to the cause run
            // next.
            captured.clear();
            failure.cause();
            QVERIFY2(!captured.isEmpty(), failure.name);
            QCOMPARE(captured.first().category, QString::fromLatin1(failure.category));
            // The line also has to name what failed, such as the path, and the captured text is
            // shown if it does not.
            QVERIFY2(captured.first().text.contains(failure.mentions), qPrintable(captured.first().text));
        }
        QLoggingCategory::setFilterRules(QString());
    }
};

QTEST_MAIN(DebugLogTests)
#include "DebugLogTests.moc"
