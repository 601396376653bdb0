/*
 * Answers Qt's accessibility queries from the live button, holding no state of its own. The
 * factory wraps a button when Qt asks for its interface. Role, state and action names then read
 * the checkable flag at each call, so they agree, and a press or toggle ends in click().
 */
#include "UI/Filters/ShapedButtonAccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace vistrel {

namespace {

class ShapedButtonAccessible : public QAccessibleWidget {
  public:
    explicit ShapedButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    // A button made checkable after its interface exists still reads as a check box.
    QAccessible::Role role() const override {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()};
    }

    void doAction(const QString& actionName) override {
        if (!button()->isEnabled()) return;
        if (actionName == pressAction() || actionName == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

  private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* shapedButtonFactory(const QString& className, QObject* object) {
    // Qt asks again with each base class name, so subclasses match here too. Null passes the
    // request on to other factories.
    if (className == QLatin1String("vistrel::ShapedButton") && object->isWidgetType())
        return new ShapedButtonAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

void installShapedButtonAccessible() {
    // Every ShapedButton constructor calls this; the static initialiser runs once, so the factory
    // is registered a single time.
    static const bool installed = (QAccessible::installFactory(shapedButtonFactory), true);
    (void)installed;
}

} // namespace vistrel
