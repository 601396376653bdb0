#include "UI/Filters/FilterRows.h"

namespace vistrel {

FilterRows::FilterRows(AppViewModel&, QWidget* parent)
    : QWidget(parent) {}

} // namespace vistrel
