/*
 * Shows one file on a stack of pages, one per kind of content, while the decoding runs on the
 * worker pool. setFile empties the pages and calls load, which queues a quick thumbnail job and
 * the full one; both hand their result to apply on the main thread. Each load raises the
 * generation number, and results carrying an older one are dropped. A resize that outgrows the
 * decoded picture leads to another load.
 */
#include "UI/Preview/SystemFilePreview.h"

#include "UI/Preview/CachedThumbnail.h"
#include "UI/Preview/CodeTextView.h"
#include "UI/Preview/FileIconView.h"
#include "UI/Preview/PdfPagesView.h"
#include "UI/Preview/PreviewWorkers.h"
#include "UI/Preview/ScaledImageView.h"
#include "UI/Theme/FileIconCache.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

namespace vistrel {

namespace {

// A picture file's cached thumbnail, shown until the file itself is decoded.
QImage firstPicture(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    const QByteArray format = QImageReader::imageFormat(QFile::decodeName(path.c_str()));
    if (format.isEmpty() || format.startsWith("svg")) return {};
    return loadCachedThumbnail(path, status.st_mtim.tv_sec, thumbnailCacheDirectory());
}

} // namespace

SystemFilePreview::SystemFilePreview(QWidget* parent) : QStackedWidget(parent) {
    blank_ = new QWidget(this);
    image_ = new ScaledImageView(this);
    pdf_ = new PdfPagesView(this);
    text_ = new CodeTextView(this);
    icon_ = new FileIconView(this);
    for (QWidget* page : {blank_, static_cast<QWidget*>(image_), static_cast<QWidget*>(pdf_),
                          static_cast<QWidget*>(text_), static_cast<QWidget*>(icon_)})
        addWidget(page);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Starting the timer again restarts the interval, so dragging the window edge leads to one
    // decode, 150 ms after the last resize that asked for it.
    redecodeTimer_.setSingleShot(true);
    redecodeTimer_.setInterval(150);
    connect(&redecodeTimer_, &QTimer::timeout, this, &SystemFilePreview::load);
}

void SystemFilePreview::setFile(const std::string& path) {
    if (path == path_) return;
    path_ = path;
    // This has to be false before load(), which otherwise skips the thumbnail job.
    loaded_ = false;
    // The previous file's pictures and pages are released at once.
    image_->setImage({});
    pdf_->clear();
    text_->setText({});
    setCurrentWidget(blank_);
    load();
}

QSize SystemFilePreview::targetSize() const {
    // 24 is ScaledImageView's margin on both sides. A view of 1024 by 768 at ratio 1.5 gives 1500
    // by 1116, and one of 100 by 100 counts as 320 by 320 before the ratio.
    const QSize shown = (size() - QSize(24, 24)).expandedTo(QSize(320, 320));
    return shown * devicePixelRatioF();
}

void SystemFilePreview::load() {
    const uint64_t generation = ++*generation_;
    const QSize target = targetSize();
    // The lambda copies the pointer to the counter and not the view, so a worker can test it
    // without touching a widget. A job already outdated when it starts skips its reading.
    auto isCurrent = [latest = generation_, generation] { return latest->load() == generation; };
    if (!loaded_)
        runPreviewJob(
            this, [path = path_, isCurrent] { return isCurrent() ? firstPicture(path) : QImage(); },
            [generation, target](SystemFilePreview& view, QImage picture) {
                // The two jobs can finish in either order; once the full content is in, loaded_
                // makes a late thumbnail drop out.
                if (generation != *view.generation_ || view.loaded_ || picture.isNull()) return;
                view.decodedFor_ = target;
                StandInContent content;
                content.kind = StandInContent::Kind::image;
                content.sourceSize = picture.size(); // no decoding again until the file's own picture is in
                content.image = std::move(picture);
                view.apply(std::move(content));
            });
    runPreviewJob(
        this,
        [path = path_, target, isCurrent] {
            return isCurrent() ? loadStandInContent(path, target) : StandInContent();
        },
        [generation, target](SystemFilePreview& view, StandInContent content) {
            // The file may have changed while the job ran, so the test is made again here. It also
            // drops the empty content returned by a job that skipped its work.
            if (generation != *view.generation_) return;
            view.decodedFor_ = target;
            view.apply(std::move(content));
        });
}

void SystemFilePreview::apply(StandInContent content) {
    shownKind_ = content.kind;
    switch (content.kind) {
    case StandInContent::Kind::image:
        pictureSource_ = content.sourceSize;
        image_->setImage(std::move(content.image));
        setCurrentWidget(image_);
        break;
    case StandInContent::Kind::pdf:
        pdf_->setDocument(std::move(content.pdf), std::move(content.image));
        setCurrentWidget(pdf_);
        break;
    case StandInContent::Kind::text:
        text_->setText(content.text);
        setCurrentWidget(text_);
        break;
    case StandInContent::Kind::icon:
        icon_->setFile(FileIconCache::shared().icon(content.ext, false), content.name, content.kindText,
                       content.size);
        setCurrentWidget(icon_);
        break;
    }
    loaded_ = true;
    // Sent after the thumbnail and again after the full content, so a receiver may get it more
    // than once per file.
    emit contentShown();
}

void SystemFilePreview::resizeEvent(QResizeEvent* event) {
    QStackedWidget::resizeEvent(event);
    if (!loaded_ || shownKind_ != StandInContent::Kind::image) return;
    const QSize target = targetSize();
    // A picture decoded for width 800 counts as outgrown above 1000; smaller growth does not start
    // a new decode.
    const bool grewPastDecoded =
        target.width() > decodedFor_.width() * 5 / 4 || target.height() > decodedFor_.height() * 5 / 4;
    // Decoding again can add detail only if the source has more pixels than the picture in hand.
    const bool sourceHasMore = pictureSource_.width() > image_->image().width() ||
                               pictureSource_.height() > image_->image().height();
    if (grewPastDecoded && sourceHasMore) redecodeTimer_.start();
}

} // namespace vistrel
