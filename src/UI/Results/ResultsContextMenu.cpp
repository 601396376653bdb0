#include "UI/Results/ResultsContextMenu.h"

#include "AppModel/AppViewModel.h"
#include "UI/Desktop/ApplicationIcon.h"

#include <QMenu>

namespace vistrel {

namespace {

QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Menu texts treat "&" as a mnemonic marker; names show it as it is.
QString literal(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}

QString quoted(const QString& text) {
    return QStringLiteral(" \"") + text + u'"';
}

// The folder's own name; the root folder is "/".
QString lastPathComponent(std::string_view folder) {
    if (folder == "/") return QStringLiteral("/");
    return qstring(folder.substr(folder.rfind('/') + 1));
}

void fillOpenWithMenu(QMenu& menu, AppViewModel& model, const SearchResultItem& clicked, const L10n& texts) {
    const std::vector<AppViewModel::CompatibleApp> apps = model.compatibleApps(&clicked);
    for (size_t i = 0; i < apps.size(); ++i) {
        const AppViewModel::CompatibleApp& app = apps[i];
        QString title = literal(app.name);
        if (app.isDefault) title += u' ' + qstring(texts.openWithDefaultSuffix());
        QAction* entry = menu.addAction(applicationIcon(app.iconName), title);
        entry->setData(app.url);
        QObject::connect(entry, &QAction::triggered, &menu, [&model, entry] {
            const QUrl location = entry->data().toUrl();
            if (location.isLocalFile()) model.openItems(location.toLocalFile().toStdString());
        });
        if (i == 0 && app.isDefault && apps.size() >= 2) menu.addSeparator();
    }
    if (!apps.empty()) menu.addSeparator();
    QObject::connect(menu.addAction(qstring(texts.openWithOther())), &QAction::triggered, &menu,
                     [&model] { model.chooseOtherApplicationAndOpen(); });
}

} // namespace

void fillResultsContextMenu(QMenu& menu, AppViewModel& model, const SearchResultItem& clicked) {
    const L10n texts = model.l10n();
    const size_t count = model.selectedItems().size();
    const QString countText = QString::number(count);
    auto add = [&](const QString& title, const QKeySequence& keys, auto action) {
        QAction* entry = menu.addAction(title);
        entry->setShortcut(keys);
        QObject::connect(entry, &QAction::triggered, &menu, action);
    };

    const QString open = qstring(texts.actionOpen());
    add(count < 2 ? open + quoted(literal(QString::fromStdString(clicked.name)))
                  : open + QStringLiteral(" (") + countText + QStringLiteral(" files)"),
        QKeySequence(Qt::CTRL | Qt::Key_Return), [&model] { model.openItem(); });
    QMenu* openWith = menu.addMenu(qstring(texts.actionOpenWith()));
    fillOpenWithMenu(*openWith, model, clicked, texts);
    add(qstring(texts.actionRevealInFinder()), QKeySequence(Qt::CTRL | Qt::Key_R),
        [&model] { model.revealInFinder(); });
    menu.addSeparator();
    add(qstring(texts.actionCopyPath()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        [&model] { model.copyFullPath(); });
    add(QStringLiteral("Copy Filename"), QKeySequence(), [&model] { model.copyFileName(); });
    add(count < 2 ? QStringLiteral("Copy File")
                  : QStringLiteral("Copy ") + countText + QStringLiteral(" Files"),
        QKeySequence(Qt::CTRL | Qt::Key_C), [&model] { model.copyFileToClipboard(); });
    menu.addSeparator();
    // The title names the clicked result's folder; the filter takes the focused result's.
    add(qstring(texts.actionFilterHere()) + quoted(literal(lastPathComponent(clicked.parentPath))),
        QKeySequence(), [&model] {
            if (const auto& focused = model.selectedItem())
                model.filterByParentFolder(qstring(focused->parentPath));
        });
    menu.addSeparator();
    add(qstring(texts.actionMoveToTrash()), QKeySequence(Qt::CTRL | Qt::Key_Backspace),
        [&model] { model.moveToTrash(); });
}

} // namespace vistrel
