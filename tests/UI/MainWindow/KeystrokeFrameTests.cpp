// A keystroke's text and its results in one repaint: the window's repaint after a change of the
// query waits for the results, for at most one frame, and a held repaint is never lost.
#include "AppModel/ModelTestSupport.h"
#include "UI/MainWindow/KeystrokeFrame.h"
#include "UI/MainWindow/MainSearchView.h"
#include "UI/Search/SearchField.h"

#include <QElapsedTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// When `widget` was first painted after `clock` was started.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget& widget, const QElapsedTimer& clock) : clock_(clock) {
        widget.installEventFilter(this);
    }
    qint64 at = -1;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && at < 0) at = clock_.elapsed();
        return false;
    }

  private:
    const QElapsedTimer& clock_;
};

} // namespace

class KeystrokeFrameTests : public QObject {
    Q_OBJECT

  private slots:
    // Whether the search is quicker than a frame or not, the typed letter is painted no earlier
    // than its results or the end of the frame.
    void theTypedTextWaitsForItsResultsForAtMostAFrame() {
        TemporaryHome home;
        home.addFixtureTree();
        markOnboarded(home, {home.path()});
        ModelUnderTest model;
        QVERIFY(waitForScan(*model.model));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new MainSearchView(*model.model, false, [] {}));
        window.resize(1220, 740);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* field = window.findChild<SearchField*>();
        QVERIFY(field);
        field->setFocus();
        QTest::qWait(50);

        QElapsedTimer clock;
        qint64 publishedAt = -1;
        connect(model.model.get(), &AppViewModel::resultsChanged, this, [&] {
            if (publishedAt < 0) publishedAt = clock.elapsed();
        });
        FirstPaint fieldPaint(*field, clock);
        clock.start();
        QTest::keyClick(field, Qt::Key_R);
        QVERIFY(QTest::qWaitFor([&] { return fieldPaint.at >= 0; }));
        const qint64 frame = KeystrokeFrame::longestWait.count();
        QVERIFY2(
            fieldPaint.at >= std::min(publishedAt < 0 ? frame : publishedAt, frame),
            qPrintable(
                QStringLiteral("painted at %1 ms, results at %2 ms").arg(fieldPaint.at).arg(publishedAt)));
    }

    // The window asks for a repaint once and waits for it: a held one goes out with the frame.
    void aHeldRepaintIsLetThroughWhenTheFrameGoes() {
        TemporaryHome home;
        ModelUnderTest model;
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto frame = std::make_unique<KeystrokeFrame>(*model.model);
        frame->watch(&window);
        model->setSearchText(QStringLiteral("x"));
        window.update();
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        QVERIFY(frame->isHoldingRepaint());

        QElapsedTimer clock;
        clock.start();
        FirstPaint windowPaint(window, clock);
        frame.reset();
        QVERIFY(QTest::qWaitFor([&] { return windowPaint.at >= 0; }));
    }
};

QTEST_MAIN(KeystrokeFrameTests)
#include "KeystrokeFrameTests.moc"
