// Values are made once while they are asked for; the least recent are forgotten a half at a time.
#include "UI/Widgets/RecentCache.h"

#include <QTest>

#include <string>
#include <vector>

using namespace vistrel;

class RecentCacheTests : public QObject {
    Q_OBJECT

  private slots:
    void keepsWhatIsAskedForAndForgetsTheRestByHalves() {
        RecentCache<std::string, std::string> cache(2);
        std::vector<std::string> made;
        const auto ask = [&](const std::string& key) {
            return cache.get(key, [&] {
                made.push_back(key);
                return key + "!";
            });
        };
        // Each step: the key asked for and whether it is made anew.
        const std::vector<std::pair<std::string, bool>> steps = {
            {"a", true}, {"b", true}, {"a", false},
            {"c", true},  // the newer half was full: a and b become the older half
            {"a", false}, // moves back from the older half
            {"d", true},  // c and a become the older half; b is forgotten
            {"b", true},  {"c", false},
        };
        for (const auto& [key, madeAnew] : steps) {
            const size_t before = made.size();
            QCOMPARE(ask(key), key + "!");
            QVERIFY2((made.size() > before) == madeAnew, key.c_str());
        }
        cache.clear();
        ask("c");
        QCOMPARE(made.back(), std::string("c"));
    }
};

QTEST_MAIN(RecentCacheTests)
#include "RecentCacheTests.moc"
