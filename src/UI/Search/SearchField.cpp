#include "UI/Search/SearchField.h"

#include "AppModel/AppViewModel.h"
#include "UI/MainWindow/ApplicationHiding.h"
#include "UI/Search/FocusSearchNotification.h"
#include "UI/Theme/ThemeFonts.h"

#include <QKeyEvent>
#include <QTimer>

namespace vistrel {

namespace {

constexpr int focusDelayMs = 100;

enum class KeyAction { none, moveUp, moveDown, open, cancel, reveal };

struct KeyChoice {
    KeyAction action = KeyAction::none;
    bool extending = false;
};

// The field's key table. Ctrl+R counts with any other modifiers (so it wins over Ctrl+Shift+R of
// the menus while the field has the focus); the arrows only alone or with Shift, so that the
// line-edit keys with Ctrl or Alt keep their usual meaning.
KeyChoice keyChoice(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_R && modifiers.testFlag(Qt::ControlModifier)) return {KeyAction::reveal};
    if (modifiers & ~Qt::ShiftModifier) return {};
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    switch (event.key()) {
    case Qt::Key_Up:
        return {KeyAction::moveUp, shift};
    case Qt::Key_Down:
        return {KeyAction::moveDown, shift};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {KeyAction::open};
    case Qt::Key_Escape:
        return {KeyAction::cancel};
    default:
        return {};
    }
}

} // namespace

SearchField::SearchField(AppViewModel& model, QWidget* parent) : QLineEdit(parent), model_(model) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The search box draws the background; the field only draws its text.
    QPalette transparentBase = palette();
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparentBase);
    setFont(ThemeFonts::system(13.5));
    setFixedHeight(24);
    showPlaceholder();
    showModelText();

    // textEdited fires for the user's edits only, so showing the model's text never writes it back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setSearchText(text); });
    connect(&model_, &AppViewModel::searchTextChanged, this, &SearchField::showModelText);
    connect(&model_, &AppViewModel::languageChanged, this, &SearchField::showPlaceholder);
    connect(&FocusSearchNotification::shared(), &FocusSearchNotification::posted, this,
            &SearchField::takeFocus);
    QTimer::singleShot(focusDelayMs, this, &SearchField::takeFocus);
}

void SearchField::showModelText() {
    // Left alone when equal, so that typing keeps the caret and the text selection.
    if (text() != model_.searchText()) setText(model_.searchText());
}

void SearchField::showPlaceholder() {
    const QString placeholder = QString::fromUtf8(model_.l10n().searchPlaceholder());
    if (placeholderText() != placeholder) setPlaceholderText(placeholder);
}

// A field that is not inside a window has nothing to take the focus in. In a hidden window the
// field becomes the window's focus widget and has the focus once the window shows.
void SearchField::takeFocus() {
    if (window() != this) setFocus(Qt::OtherFocusReason);
}

bool SearchField::event(QEvent* event) {
    // The field's keys win over window shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride &&
        keyChoice(*static_cast<QKeyEvent*>(event)).action != KeyAction::none) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    if (handleKey(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool SearchField::handleKey(const QKeyEvent& event) {
    const KeyChoice choice = keyChoice(event);
    switch (choice.action) {
    case KeyAction::none:
        return false;
    case KeyAction::moveUp:
        model_.selectPrevious(choice.extending);
        return true;
    case KeyAction::moveDown:
        model_.selectNext(choice.extending);
        return true;
    case KeyAction::open:
        model_.openItem();
        return true;
    case KeyAction::reveal:
        model_.revealInFinder();
        return true;
    case KeyAction::cancel:
        if (!model_.searchText().isEmpty())
            model_.setSearchText(QString());
        else
            ApplicationHiding::shared().hide();
        return true;
    }
    return false;
}

} // namespace vistrel
