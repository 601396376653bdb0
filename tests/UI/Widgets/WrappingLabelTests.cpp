// The label's remembered heights must stay what a plain wrapped label measures, through changes of
// each thing a height depends on.
#include "UI/Widgets/WrappingLabel.h"

#include <QTest>

using namespace vistrel;

class WrappingLabelTests : public QObject {
    Q_OBJECT
  private slots:
    void measuresAsAPlainWrappedLabel() {
        WrappingLabel label;
        QLabel plain;
        // Set on the plain label only: the other one has to wrap without being told.
        plain.setWordWrap(true);
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        plain.setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The same widths are asked after each change, so a height remembered from the step before
        // shows as a mismatch. 60 comes first, fourth and last, with 240, 90 and 400 among the
        // widths between.
        auto same = [&](const char* step) {
            // Widths asked again, more than it remembers, and in a new order.
            for (int width : {60, 120, 240, 60, 90, 400, 120, 60})
                QVERIFY2(label.heightForWidth(width) == plain.heightForWidth(width),
                         qPrintable(QString("%1 at %2 px").arg(step).arg(width)));
        };
        const QString longName =
            QStringLiteral("Quarterly report for the board meeting of the third quarter 2024.pdf");
        // The cast gives the list one element type. Calls through QLabel* reach QLabel's own
        // setters, so the label must notice changes without setters of its own.
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setText(longName);
        same("a long name");
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setText(QStringLiteral("short.txt"));
        same("a new text");
        QFont larger = label.font();
        larger.setPixelSize(22);
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setFont(larger);
        same("a new font");
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setContentsMargins(10, 4, 30, 4);
        // Settings add up from step to step: at 60 px these margins leave 60 - 10 - 30 = 20 px,
        // less than the indent of 40 set next.
        same("new margins");
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setIndent(40);
        same("an indent");
    }
};

QTEST_MAIN(WrappingLabelTests)
#include "WrappingLabelTests.moc"
