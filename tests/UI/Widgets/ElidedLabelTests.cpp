// The label keeps its laid-out text between paints: what it shows must stay exactly what a fresh
// elision drawn as a centred line shows, also after its text, width, font or elision change.
#include "UI/Widgets/ElidedLabel.h"

#include <QPainter>
#include <QTest>

using namespace vistrel;

namespace {

// Elides and draws the text anew at every paint.
class FreshlyElided : public QLabel {
  public:
    Qt::TextElideMode mode = Qt::ElideRight;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), mode, area.width()));
    }
};

const QString longPath = QStringLiteral("/home/someone/Documents/Projects/Client Work 2024/Quarterly Reports");

} // namespace

class ElidedLabelTests : public QObject {
    Q_OBJECT
  private slots:
    void showsWhatAFreshElisionShows() {
        ElidedLabel label;
        FreshlyElided fresh;
        auto same = [&](const QString& text, QSize size, Qt::TextElideMode mode, int pixelSize) {
            QFont font = label.font();
            font.setPixelSize(pixelSize);
            for (QLabel* each : {static_cast<QLabel*>(&label), static_cast<QLabel*>(&fresh)}) {
                each->setText(text);
                each->setFont(font);
                each->resize(size);
            }
            label.setElideMode(mode);
            fresh.mode = mode;
            const QImage shown = label.grab().toImage();
            QVERIFY2(shown == fresh.grab().toImage(),
                     qPrintable(QString("\"%1\" at %2 px").arg(text).arg(size.width())));
        };
        // Each case changes one thing from the one before, so a kept layout that should have been
        // redone shows.
        same(QStringLiteral("21.234 results"), QSize(200, 20), Qt::ElideRight, 11);
        same(QStringLiteral("21.235 results"), QSize(200, 20), Qt::ElideRight, 11);
        same(longPath, QSize(200, 20), Qt::ElideRight, 11);
        same(longPath, QSize(200, 20), Qt::ElideMiddle, 11);
        same(longPath, QSize(140, 20), Qt::ElideMiddle, 11);
        same(longPath, QSize(140, 27), Qt::ElideMiddle, 11);
        same(longPath, QSize(140, 27), Qt::ElideMiddle, 14);
    }
};

QTEST_MAIN(ElidedLabelTests)
#include "ElidedLabelTests.moc"
