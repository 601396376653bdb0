/*
 * Builds two menus by sending the text, shortcut and callback of each item through one helper,
 * which ties the callback to the item's triggered signal. The window menu's items reach the model
 * through a guarded pointer, so an item chosen after the model is gone does nothing. The tray
 * menu's items run copies of the functions they were given, so the caller's struct need not
 * outlive the call.
 */
#include "App/AppMenus.h"

#include "AppModel/AppViewModel.h"

#include <QKeyEvent>

namespace vistrel {

namespace {

// The menu is the connection's context object, so the callback is dropped together with it. The
// function must be set, as calling an empty one throws.
void addItem(QMenu& menu, const QString& text, const QKeySequence& shortcut, std::function<void()> action) {
    QAction* item = menu.addAction(text);
    item->setShortcut(shortcut);
    QObject::connect(item, &QAction::triggered, &menu, [action = std::move(action)] { action(); });
}

// Qt runs the shortcuts of a menu's items only where the menu itself is attached (a menu bar);
// this menu hangs from the tray item, so it runs them itself while it is open.
class StatusMenu : public QMenu {
  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Key and modifiers are compared as one value, so Ctrl+R does not match a plain R.
        const QKeySequence pressed(event->keyCombination());
        for (QAction* item : actions()) {
            if (item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == pressed) {
                // The menu is hidden before the action runs, so a window opened by the action does
                // not meet a popup that still grabs the input.
                close();
                item->trigger();
                return;
            }
        }
        QMenu::keyPressEvent(event);
    }
};

} // namespace

// The parent owns the new menu; with a null parent the caller has to delete it.
QMenu* makeFileActionsMenu(AppViewModel& model, std::function<void()> toggleDetachedPreview,
                           QWidget* parent) {
    auto* menu = new QMenu(QString::fromUtf8(fileActionsMenuTitle), parent);
    menu->setAccessibleName(menu->title());
    QPointer<AppViewModel> guard(&model);
    addItem(*menu, QStringLiteral("Apri File Selezionato"), QKeySequence(Qt::Key_Return), [guard] {
        if (guard) guard->openItem();
    });
    addItem(*menu, QStringLiteral("Mostra nel Finder"), QKeySequence(Qt::CTRL | Qt::Key_R), [guard] {
        if (guard) guard->revealInFinder();
    });
    addItem(*menu, QStringLiteral("Copia Percorso Completo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
            [guard] {
                if (guard) guard->copyFullPath();
            });
    menu->addSeparator();
    addItem(*menu, QStringLiteral("Stacca / Riaggancia Finestra Preview a Parte"),
            QKeySequence(Qt::CTRL | Qt::Key_P), std::move(toggleDetachedPreview));
    addItem(*menu, QStringLiteral("Mostra / Nascondi Pannello Preview"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [guard] {
                // The state is read when the item is chosen, not when the menu is built, so each
                // use flips the current value.
                if (guard) guard->setShowPreviewPane(!guard->showPreviewPane());
            });
    menu->addSeparator();
    addItem(*menu, QStringLiteral("Riscansiona Indice Ora"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
            [guard] {
                if (guard) guard->rescan();
            });
    return menu;
}

std::unique_ptr<QMenu> makeStatusMenu(const StatusMenuActions& actions) {
    std::unique_ptr<QMenu> menu = std::make_unique<StatusMenu>();
    menu->setAccessibleName(QStringLiteral("Vistrel"));
    // The key is only part of the text here. The item's own shortcut is empty, and the menu's key
    // handler skips such items.
    addItem(*menu, QStringLiteral("Open Vistrel (⌥Space)"), {}, actions.showWindow);
    addItem(*menu, QStringLiteral("Toggle Detached Preview Window"), QKeySequence(Qt::CTRL | Qt::Key_P),
            actions.toggleDetachedPreview);
    // The doubled ampersand is shown as one; a single one would mark the next character as a
    // mnemonic.
    addItem(*menu, QStringLiteral("Language && Volumes Setup..."), {}, actions.openWizard);
    menu->addSeparator();
    addItem(*menu, QStringLiteral("Rescan Volumes Now"), QKeySequence(Qt::CTRL | Qt::Key_R), actions.rescan);
    menu->addSeparator();
    addItem(*menu, QStringLiteral("Quit Vistrel"), QKeySequence(Qt::CTRL | Qt::Key_Q), actions.quit);
    return menu;
}

} // namespace vistrel
