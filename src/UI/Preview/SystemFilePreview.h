// The system's file preview on this desktop: a view given one file location that shows the file as
// well as it can (a picture, the first pages of a PDF, an SVG drawing, the start of a text file, or
// a large icon with the file's name, kind and size). It reloads only when the location changes.
// Everything is read and decoded on the preview workers; the main thread only shows the result,
// and a result for a location that is no longer shown is dropped. A picture whose thumbnail the
// desktop's cache holds shows that thumbnail first (it counts as loaded), until its own decoding
// is done.
#pragma once

#include "UI/Preview/StandInContent.h"

#include <QStackedWidget>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>

namespace vistrel {

class CodeTextView;
class FileIconView;
class PdfPagesView;
class ScaledImageView;

class SystemFilePreview : public QStackedWidget {
    Q_OBJECT
  public:
    explicit SystemFilePreview(QWidget* parent = nullptr);

    // Does nothing when `path` is the file already shown or being loaded.
    void setFile(const std::string& path);
    const std::string& file() const { return path_; }
    // True once the file's content (or its icon) is on screen.
    bool isLoaded() const { return loaded_; }
    StandInContent::Kind shownKind() const { return shownKind_; }

  signals:
    void contentShown();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void load();
    void apply(StandInContent content);
    QSize targetSize() const;

    std::string path_;
    // The latest load, shared with the jobs: a job whose file is no longer shown by the time a
    // worker takes it up skips its work (browsing with a held arrow key queues many).
    std::shared_ptr<std::atomic<uint64_t>> generation_ = std::make_shared<std::atomic<uint64_t>>(0);
    bool loaded_ = false;
    StandInContent::Kind shownKind_ = StandInContent::Kind::icon;
    QSize decodedFor_;     // the target the shown picture was decoded for
    QSize pictureSource_;  // the picture's own size
    QTimer redecodeTimer_; // a larger view decodes the picture again, once resizing pauses
    QWidget* blank_;
    ScaledImageView* image_;
    PdfPagesView* pdf_;
    CodeTextView* text_;
    FileIconView* icon_;
};

} // namespace vistrel
