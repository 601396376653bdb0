// The search box: the clear button shows for any query, blanks included, and empties it.
#include "AppModel/ModelTestSupport.h"
#include "UI/Search/SearchBox.h"
#include "UI/Search/SearchField.h"

#include <QToolButton>

using namespace vistrel;
using namespace vistrel::testing;

// Drives a SearchBox through its model and checks that the clear button, the field and the model's
// text agree. Each data row gets a fresh home and model from init(). The box is built on that
// model inside the test, so it is gone before cleanup() takes the model away.
class SearchBoxTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;
    AppViewModel& model() { return *model_->model; }

  private slots:
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        model_ = std::make_unique<ModelUnderTest>();
    }
    void cleanup() {
        // The model goes before the home it was built after, the reverse of the order in init().
        model_.reset();
        home_.reset();
    }

    void clearButtonShowsForAnyQueryAndEmptiesIt_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty") << "" << false;
        // Two blanks count as a query, so a button that judged by the trimmed text would fail
        // here.
        QTest::newRow("blanks") << "  " << true;
        QTest::newRow("text") << "report" << true;
    }
    void clearButtonShowsForAnyQueryAndEmptiesIt() {
        QFETCH(QString, query);
        QFETCH(bool, shown);
        SearchBox box(model());
        box.show();
        auto* clear = box.findChild<QToolButton*>();
        QVERIFY(clear);
        QVERIFY(!clear->accessibleName().isEmpty());
        model().setSearchText(query);
        QCOMPARE(clear->isVisible(), shown);
        QCOMPARE(box.field()->text(), query);
        // The empty row stops here, as it has no visible button to click.
        if (!shown) return;
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(model().searchText(), QString());
        QCOMPARE(box.field()->text(), QString());
        QVERIFY(!clear->isVisible());
    }
};

QTEST_MAIN(SearchBoxTests)
#include "SearchBoxTests.moc"
