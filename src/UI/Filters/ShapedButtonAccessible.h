// What assistive tools see of a shaped button: a button, or a check box with the model's state when
// it is checkable. Every action is a click, so a screen reader's toggle goes through the model like
// a mouse click instead of flipping the tick behind its back.
#pragma once

namespace vistrel {

// Registers the accessible interface of shaped buttons; safe to call more than once.
void installShapedButtonAccessible();

} // namespace vistrel
