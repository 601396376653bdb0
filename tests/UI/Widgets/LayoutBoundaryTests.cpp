// A label inside the boundary changes its text: the label's own column is laid out anew, the
// window's layout is not asked to; the content always fills the boundary.
#include "UI/Widgets/LayoutBoundary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace vistrel;

namespace {

// Counts the layout requests its target receives.
class LayoutRequestCounter : public QObject {
  public:
    explicit LayoutRequestCounter(QObject& target) { target.installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        return false;
    }
};

} // namespace

class LayoutBoundaryTests : public QObject {
    Q_OBJECT

  private slots:
    void aChangeInsideLaysOutTheContentOnly() {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* label = new QLabel(QStringLiteral("short"));
        column->addWidget(label);
        column->addStretch();
        auto* boundary = new LayoutBoundary(content);
        row->addWidget(new QLabel(QStringLiteral("beside")));
        row->addWidget(boundary);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents();

        LayoutRequestCounter windowRequests(window);
        label->setText(QStringLiteral("a much longer text than before, wider than the first one"));
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(windowRequests.count, 0);
        QCOMPARE(label->width(), content->width() - column->contentsMargins().left() -
                                     column->contentsMargins().right());

        window.resize(500, 260);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(content->geometry(), boundary->rect());
    }
};

QTEST_MAIN(LayoutBoundaryTests)
#include "LayoutBoundaryTests.moc"
