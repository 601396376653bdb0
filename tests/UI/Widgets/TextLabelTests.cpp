// The label keeps its laid-out text, its size and an image of its text between paints: it must
// look and measure like a plain label in every state it can be in, also after its text, font, size
// or alignment change, and leave to the plain label what it does not draw itself. A wrapped label's
// remembered heights must stay what a plain wrapped label measures, through changes of each thing a
// height depends on.
#include "UI/Widgets/SameText.h"
#include "UI/Widgets/TextLabel.h"

#include <QTest>

using namespace vistrel;

namespace {

struct Case {
    const char* name;
    std::function<void(QLabel&)> change;
};

} // namespace

class TextLabelTests : public QObject {
    Q_OBJECT
  private slots:
    void looksAndMeasuresLikeAPlainLabel() {
        TextLabel kept;
        QLabel plain;
        QFont font = plain.font();
        font.setPixelSize(11);
        // Each case changes one thing from the one before, so a kept layout or size that should
        // have been redone shows.
        const std::vector<Case> cases{
            {"a count",
             [&](QLabel& l) {
                 l.setFont(font);
                 l.setText(QStringLiteral("21.234"));
                 l.resize(60, 20);
             }},
            {"the next count", [](QLabel& l) { l.setText(QStringLiteral("21.235 results (3.4 GB)")); }},
            {"a taller area", [](QLabel& l) { l.resize(200, 27); }},
            {"at the top", [](QLabel& l) { l.setAlignment(Qt::AlignLeft | Qt::AlignTop); }},
            {"at the bottom right", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
            {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
            {"a bold larger font",
             [&](QLabel& l) {
                 QFont bold = font;
                 bold.setPixelSize(13);
                 bold.setWeight(QFont::DemiBold);
                 l.setFont(bold);
             }},
            {"narrower than the text", [](QLabel& l) { l.resize(50, 27); }},
            {"an accented text", [](QLabel& l) { l.setText(QStringLiteral("Oggi (2h fa) • Città")); }},
            {"a right-to-left text",
             [](QLabel& l) {
                 l.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                 l.resize(200, 20);
                 l.setText(QStringLiteral("שלום עולם"));
             }},
            {"its own colour",
             [](QLabel& l) {
                 l.setText(QStringLiteral("↑↓ Preview"));
                 QPalette palette = l.palette();
                 palette.setColor(QPalette::WindowText, QColor(255, 149, 0));
                 l.setPalette(palette);
             }},
            {"disabled", [](QLabel& l) { l.setEnabled(false); }},
            {"contents margins and a minimum size",
             [](QLabel& l) {
                 l.setEnabled(true);
                 l.setContentsMargins(3, 6, 5, 7);
                 l.setMinimumSize(150, 0);
             }},
            {"empty", [](QLabel& l) { l.setText(QString()); }},
            {"markup shown as plain text",
             [](QLabel& l) {
                 l.setTextFormat(Qt::PlainText);
                 l.setText(QStringLiteral("<b>bold</b> text"));
             }},
            // Left to the plain label.
            {"markup", [](QLabel& l) { l.setTextFormat(Qt::AutoText); }},
            {"two lines", [](QLabel& l) { l.setText(QStringLiteral("first\nsecond")); }},
            {"wrapped",
             [](QLabel& l) {
                 l.setText(QStringLiteral("a text long enough to wrap in a narrow label"));
                 l.setWordWrap(true);
             }},
            {"a margin",
             [](QLabel& l) {
                 l.setWordWrap(false);
                 l.setMargin(4);
             }},
            {"a frame",
             [](QLabel& l) {
                 l.setMargin(0);
                 l.setFrameStyle(QFrame::Box | QFrame::Plain);
             }},
        };
        for (const Case& each : cases) {
            each.change(kept);
            each.change(plain);
            QCOMPARE(kept.sizeHint(), plain.sizeHint());
            QCOMPARE(kept.minimumSizeHint(), plain.minimumSizeHint());
            // Painted twice: drawn, then copied from its image.
            const QImage shown = plain.grab().toImage();
            for (int paint = 0; paint < 2; ++paint)
                QVERIFY2(sameText(kept.grab().toImage(), shown, plain.text().size()), each.name);
        }
    }

    void wrappedHeightsAreThoseOfAPlainWrappedLabel() {
        TextLabel label;
        QLabel plain;
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain}) {
            each->setWordWrap(true);
            each->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        auto same = [&](const char* step) {
            // Widths asked again, more than it remembers, and in a new order.
            for (int width : {60, 120, 240, 60, 90, 400, 120, 60})
                QVERIFY2(label.heightForWidth(width) == plain.heightForWidth(width),
                         qPrintable(QString("%1 at %2 px").arg(step).arg(width)));
        };
        const QString longName =
            QStringLiteral("Quarterly report for the board meeting of the third quarter 2024.pdf");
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
        same("new margins");
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setIndent(40);
        same("an indent");
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setText(QStringLiteral("<b>Quarterly</b> <i>report</i> <tt>for the board</tt>"));
        same("markup");
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
            each->setTextFormat(Qt::PlainText);
        same("markup shown as plain text");
    }
};

QTEST_MAIN(TextLabelTests)
#include "TextLabelTests.moc"
