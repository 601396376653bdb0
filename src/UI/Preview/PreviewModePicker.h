// "Modalità Anteprima:" and the segmented choice of the renderer.
#pragma once

#include "UI/Preview/PreviewDisplayMode.h"
#include "UI/Preview/PreviewStyle.h"

#include <functional>

class QButtonGroup;
class QLabel;

namespace vistrel {

class PreviewModePicker : public FilledSection {
  public:
    PreviewModePicker(std::function<void(PreviewDisplayMode)> onChoose, QWidget* parent = nullptr);
    void setMode(PreviewDisplayMode mode);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QLabel* label_;
    QButtonGroup* segments_;
};

} // namespace vistrel
