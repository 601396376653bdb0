// The strip above the header while several results are selected: their count and summed size,
// and a button that copies all of them as files.
#pragma once

#include "UI/Preview/PreviewStyle.h"

#include <QString>

#include <cstdint>
#include <functional>

class QLabel;

namespace vistrel {

// "3 selected • 12 KB"; folders count as 0 bytes.
QString selectionSummaryText(size_t count, int64_t totalBytes);

class MultiSelectionBanner : public FilledSection {
  public:
    MultiSelectionBanner(std::function<void()> onCopyAll, QWidget* parent = nullptr);
    void setSelection(size_t count, int64_t totalBytes);

  private:
    QLabel* summary_;
};

} // namespace vistrel
