/*
 * Fills the menu opened on a result with entries that call the view model when triggered. The
 * clicked result supplies titles and the list of applications only while the menu is being filled;
 * the actions go through the model and act on its state at that later moment. They hold the model
 * by reference, so it must outlive the menu.
 */
#include "UI/Results/ResultsContextMenu.h"

#include "AppModel/AppViewModel.h"
#include "UI/Desktop/ApplicationIcon.h"
#include "UI/Filters/ViewStyle.h"

#include <QMenu>

namespace vistrel {

namespace {

QString quoted(const QString& text) {
    return QStringLiteral(" \"") + text + u'"';
}

// The folder's own name; the root folder is "/".
QString lastPathComponent(std::string_view folder) {
    // Without this case the root would give an empty name. "/home/docs" has its last slash at 5
    // and gives "docs"; a text without a slash comes back whole, because npos + 1 wraps to 0.
    if (folder == "/") return QStringLiteral("/");
    return ViewStyle::qtext(folder.substr(folder.rfind('/') + 1));
}

void fillOpenWithMenu(QMenu& menu, AppViewModel& model, const SearchResultItem& clicked, const L10n& texts) {
    const std::vector<AppViewModel::CompatibleApp> apps = model.compatibleApps(&clicked);
    for (size_t i = 0; i < apps.size(); ++i) {
        const AppViewModel::CompatibleApp& app = apps[i];
        QString title = ViewStyle::buttonText(app.name);
        if (app.isDefault) title += u' ' + ViewStyle::qtext(texts.openWithDefaultSuffix());
        QAction* entry = menu.addAction(applicationIcon(app.iconName), title);
        // The location travels with the entry because the list of applications is gone by the time
        // the entry is triggered.
        entry->setData(app.url);
        QObject::connect(entry, &QAction::triggered, &menu, [&model, entry] {
            const QUrl location = entry->data().toUrl();
            // Locations that are not local files are ignored.
            if (location.isLocalFile()) model.openItems(location.toLocalFile().toStdString());
        });
        // Sets the default application apart, but only when it comes first and others follow.
        if (i == 0 && app.isDefault && apps.size() >= 2) menu.addSeparator();
    }
    // With no applications listed, a separator would stand at the top of the submenu.
    if (!apps.empty()) menu.addSeparator();
    QObject::connect(menu.addAction(ViewStyle::qtext(texts.openWithOther())), &QAction::triggered, &menu,
                     [&model] { model.chooseOtherApplicationAndOpen(); });
}

} // namespace

void fillResultsContextMenu(QMenu& menu, AppViewModel& model, const SearchResultItem& clicked) {
    const L10n texts = model.l10n();
    const size_t count = model.selectedItems().size();
    const QString countText = QString::number(count);
    // This helper captures locals by reference and is used only during the fill; the actions given
    // to it outlast the call and therefore capture just the model.
    auto add = [&](const QString& title, const QKeySequence& keys, auto action) {
        QAction* entry = menu.addAction(title);
        entry->setShortcut(keys);
        QObject::connect(entry, &QAction::triggered, &menu, action);
    };

    const QString open = ViewStyle::qtext(texts.actionOpen());
    // With nothing or one result selected the title names the clicked one; with three it ends in "
    // (3 files)".
    add(count < 2 ? open + quoted(ViewStyle::buttonText(QString::fromStdString(clicked.name)))
                  : open + QStringLiteral(" (") + countText + QStringLiteral(" files)"),
        QKeySequence(Qt::CTRL | Qt::Key_Return), [&model] { model.openItem(); });
    QMenu* openWith = menu.addMenu(ViewStyle::qtext(texts.actionOpenWith()));
    fillOpenWithMenu(*openWith, model, clicked, texts);
    add(ViewStyle::qtext(texts.actionRevealInFinder()), QKeySequence(Qt::CTRL | Qt::Key_R),
        [&model] { model.revealInFinder(); });
    menu.addSeparator();
    add(ViewStyle::qtext(texts.actionCopyPath()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        [&model] { model.copyFullPath(); });
    add(QStringLiteral("Copy Filename"), QKeySequence(), [&model] { model.copyFileName(); });
    add(count < 2 ? QStringLiteral("Copy File")
                  : QStringLiteral("Copy ") + countText + QStringLiteral(" Files"),
        QKeySequence(Qt::CTRL | Qt::Key_C), [&model] { model.copyFileToClipboard(); });
    menu.addSeparator();
    // The title names the clicked result's folder; the filter takes the focused result's.
    add(ViewStyle::qtext(texts.actionFilterHere()) +
            quoted(ViewStyle::buttonText(lastPathComponent(clicked.parentPath))),
        QKeySequence(), [&model] {
            // Looked up on triggering; with no focused result the entry does nothing.
            if (const auto& focused = model.selectedItem())
                model.filterByParentFolder(ViewStyle::qtext(focused->parentPath));
        });
    menu.addSeparator();
    add(ViewStyle::qtext(texts.actionMoveToTrash()), QKeySequence(Qt::CTRL | Qt::Key_Backspace),
        [&model] { model.moveToTrash(); });
}

} // namespace vistrel
