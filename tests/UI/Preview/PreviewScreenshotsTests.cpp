// Screenshots of the pane in a window on a real X server (Xvfb), one per kind of preview, saved
// under the build folder for a person to look at. Run by ctest like the other UI tests: the
// program starts itself again under xvfb-run, and skips when Xvfb is not installed.
#include "UI/Preview/FilePreviewPane.h"

#include "AppModel/ModelTestSupport.h"
#include "UI/Preview/PreviewFixtures.h"
#include "UI/Preview/SystemFilePreview.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cstdio>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Set by main() for the copy it starts. Without it that copy would take itself for the outer run
// and start yet another.
constexpr char underXvfbVariable[] = "VISTREL_PREVIEW_UNDER_XVFB";

QString artefactFolder() {
    const QString folder = QDir::cleanPath(QStringLiteral(QT_TESTCASE_BUILDDIR "/../../artefacts/preview"));
    QDir().mkpath(folder);
    return folder;
}

// How many of a coarse grid of sample points differ from the first one: a blank capture has none.
int distinctSamples(const QImage& image) {
    // Steps of 16 pixels give 30 × 49 samples for a 480 × 780 window and 20 × 38 for the narrow
    // one, so the limit of 50 in capture() is a small share of either.
    const QRgb first = image.pixel(0, 0);
    int distinct = 0;
    for (int y = 0; y < image.height(); y += 16)
        for (int x = 0; x < image.width(); x += 16)
            if (image.pixel(x, y) != first) ++distinct;
    return distinct;
}

} // namespace

// One window, pane and model serve all the tests, which Qt Test runs in the order they are
// declared. That order matters: multiSelection and narrowPane select files that textFile, image
// and pdf have written, and narrowPane comes last because it leaves the window at another size.
class PreviewScreenshotsTests : public QObject {
    Q_OBJECT

  private:
    TemporaryHome home_;
    std::unique_ptr<ModelUnderTest> model_;
    std::unique_ptr<QWidget> window_;
    // Owned by window_ as its child widget, so it must not be used once window_ is reset.
    FilePreviewPane* pane_ = nullptr;

    QString file(const QString& relativePath) const { return home_.path() + "/" + relativePath; }

    // Waits up to ten seconds for ready, then saves what the screen shows as name.png. A check
    // that fails here returns from capture() only, and the calling test goes on with its next
    // line.
    void capture(const QString& name, const std::function<bool()>& ready) {
        QVERIFY(QTest::qWaitFor(ready, 10000));
        // ready speaks of the pane's state, not of what has been painted; this keeps the event
        // loop running so that the drawing can reach the X server.
        QTest::qWait(400);
        // Grabbed from the screen by window id, so the picture is what the X server holds and not
        // a fresh rendering of the widgets.
        const QImage shot = window_->screen()->grabWindow(window_->winId()).toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(artefactFolder() + "/" + name + ".png"));
        QVERIFY2(distinctSamples(shot) > 50, "the capture is blank");
    }

    // Sets the single selected item as well as the whole selection, with the first item as the
    // single one. The list must not be empty, because front() is read.
    void select(const std::vector<SearchResultItem>& items) {
        model_->model->setSelectedItem(items.front());
        model_->model->setSelectedItems(items);
    }

  private slots:
    void initTestCase() {
        model_ = std::make_unique<ModelUnderTest>();
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle(QStringLiteral("Preview"));
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        pane_ = new FilePreviewPane(
            *model_->model, false, [] {}, window_.get());
        layout->addWidget(pane_);
        // Fits the 1280 × 800 screen that main() asks for, so no part of the window lies outside
        // the grabbed area.
        window_->resize(480, 780);
        window_->move(0, 0);
        window_->show();
        // A window not yet exposed has nothing on the screen to grab.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void textFile() {
        writeFile(file("Code/report.py"),
                  "# Quarterly figures\nimport csv\n\n\ndef totals(path):\n    with open(path) as rows:\n"
                  "        return sum(float(row['amount']) for row in csv.DictReader(rows))\n\n\n"
                  "if __name__ == '__main__':\n    print(totals('figures.csv'))\n");
        select({resultFor(file("Code/report.py"), 1)});
        capture("text", [&] { return pane_->isShowingTextView(); });
    }

    void image() {
        writePicture(file("Pictures/sunset.png"), QSize(1600, 1000));
        select({resultFor(file("Pictures/sunset.png"), 2)});
        capture("image", [&] { return pane_->systemPreview().isLoaded(); });
    }

    void pdf() {
        writePdf(file("Documents/report.pdf"), 3);
        select({resultFor(file("Documents/report.pdf"), 3)});
        capture("pdf", [&] { return pane_->systemPreview().isLoaded(); });
    }

    void folder() {
        for (const char* name : {"Budget 2026.xlsx", "notes.md", "photo.jpg", "README", "script.sh"})
            writeFile(file(QStringLiteral("Projects/") + name), QByteArray(1200, 'x'));
        QDir().mkpath(file("Projects/Archive"));
        select({resultFor(file("Projects"), 4)});
        // Five files and the Archive folder make six; the children are there only once the listing
        // has arrived.
        capture("folder", [&] { return pane_->folderChildren().size() == 6; });
    }

    void multiSelection() {
        select({resultFor(file("Documents/report.pdf"), 3), resultFor(file("Pictures/sunset.png"), 2),
                resultFor(file("Code/report.py"), 1)});
        capture("multi-selection", [&] { return pane_->systemPreview().isLoaded(); });
    }

    // The width the main window gives the pane at its smallest, in two interface languages.
    void narrowPane() {
        select({resultFor(file("Pictures/sunset.png"), 2)});
        // The window is narrowed to match, and capture() waits until the layout has really given
        // the pane 320 pixels.
        pane_->setMinimumWidth(320);
        window_->resize(320, 600);
        for (AppLanguage language : {AppLanguage::en, AppLanguage::it}) {
            model_->model->setLanguage(language);
            capture(QStringLiteral("narrow-") + QString::fromUtf8(rawValue(language)),
                    [&] { return pane_->width() == 320 && pane_->systemPreview().isLoaded(); });
        }
        model_->model->setLanguage(AppLanguage::en);
    }

    void cleanupTestCase() {
        // The window goes first, because its pane was built with a reference to the model.
        window_.reset();
        model_.reset();
    }
};

// Runs in two roles. Without the variable it only starts itself again under xvfb-run and passes on
// the exit code; with it, it runs the tests.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet(underXvfbVariable)) {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty()) {
            std::puts("SKIP: xvfb-run is not installed");
            // Zero, so that a machine without Xvfb does not count as a failure.
            return 0;
        }
        // -a looks for a free display number, so runs side by side do not collide, and -s hands
        // the screen options to the server. The program's own arguments follow, so a test named on
        // the command line reaches the inner run.
        QStringList arguments{QStringLiteral("-a"), QStringLiteral("-s"),
                              QStringLiteral("-screen 0 1280x800x24 -noreset"),
                              QString::fromLocal8Bit(argv[0])};
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Overrides a platform such as offscreen inherited from the caller, which would leave
        // nothing on the X server to grab.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QString::fromLatin1(underXvfbVariable), QStringLiteral("1"));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(xvfbRun, arguments);
        // Four minutes for the whole run; a start that fails ends here too.
        if (!run.waitForFinished(240000)) return 1;
        // A crashed process has no meaningful exit code, so it is reported as 1.
        return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : 1;
    }
    QApplication app(argc, argv);
    PreviewScreenshotsTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "PreviewScreenshotsTests.moc"
