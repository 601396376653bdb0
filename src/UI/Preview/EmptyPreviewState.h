// The pane's hint while nothing is selected.
#pragma once

#include "Localization/L10n.h"

#include <QWidget>

class QLabel;

namespace vistrel {

class EmptyPreviewState : public QWidget {
  public:
    explicit EmptyPreviewState(QWidget* parent = nullptr);
    void setTexts(const L10n& texts);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyColours();
    QLabel* symbol_;
    QLabel* title_;
    QLabel* subtitle_;
};

} // namespace vistrel
