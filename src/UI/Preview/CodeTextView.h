// A read-only, selectable monospaced text that scrolls both ways (lines are not wrapped).
#pragma once

#include <QPlainTextEdit>

namespace vistrel {

class CodeTextView : public QPlainTextEdit {
  public:
    explicit CodeTextView(QWidget* parent = nullptr);
    void setText(const QString& text);
};

} // namespace vistrel
