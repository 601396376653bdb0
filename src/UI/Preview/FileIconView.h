// A large file icon with the file's name, kind and size: what the preview shows for a file it
// cannot draw.
#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

namespace vistrel {

class FileIconView : public QWidget {
  public:
    explicit FileIconView(QWidget* parent = nullptr);
    void setFile(const QIcon& icon, const QString& name, const QString& kind, int64_t size);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QLabel* icon_;
    QLabel* name_;
    QLabel* facts_;
};

} // namespace vistrel
