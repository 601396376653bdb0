#include "UI/Preview/FilePreviewPane.h"

namespace vistrel {

FilePreviewPane::FilePreviewPane(AppViewModel&, bool, std::function<void()>, QWidget* parent)
    : QWidget(parent) {}

} // namespace vistrel
