// The short reference of the query language: nine example queries with what they do. A click on
// an example makes it the whole query and closes the popover. English in every language.
#pragma once

#include "UI/Popovers/PopoverFrame.h"

namespace vistrel {

class AppViewModel;

class SyntaxPopover : public PopoverFrame {
    Q_OBJECT
  public:
    SyntaxPopover(AppViewModel& model, QWidget* parent);
};

} // namespace vistrel
