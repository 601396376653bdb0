// Actions on results against a recording fake of the desktop services.
#include "ModelTestSupport.h"

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Sets only the fields that these actions read. The parent and name are joined into the full path,
// with a single slash under the root: "/" and "etc" give "/etc".
SearchResultItem item(int32_t id, std::string parent, std::string name) {
    SearchResultItem result;
    result.id = id;
    result.parentPath = std::move(parent);
    result.name = std::move(name);
    return result;
}

platform::DesktopApplication app(std::string path, std::string name) {
    return {std::move(path), std::move(name), ""};
}

} // namespace

// Each test gets a new home and model from init(), with five rows placed directly in the results.
// An action is then judged by what the fake desktop recorded and by the model's remaining rows and
// selection.
class AppViewModelActionsTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;
    std::vector<SearchResultItem> listed_;
    AppViewModel& model() { return *model_->model; }
    DesktopCalls& calls() { return *model_->calls; }

    // Three of the five listed rows selected, the focus on the last of them.
    void selectThree() {
        // Deliberately out of list order: the recorded paths follow the order of this selection,
        // not that of the rows.
        model().setSelectedItems({listed_[2], listed_[0], listed_[3]});
        model().setSelectedItem(listed_[3]);
    }

  private slots:
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        model_ = std::make_unique<ModelUnderTest>();
        // The third name begins with a dash and holds quotes and a line break, so it would come
        // out changed if a path were passed through a shell or split into lines.
        listed_ = {item(0, "/", "etc"), item(1, "/data", "my file.txt"), item(2, "/data", "-rf \"q\"\nx"),
                   item(3, "/data/sub", "b.txt"), item(4, "/data", "c.txt")};
        // Bypasses the search and leaves nothing selected, which actionsWithoutTargetsDoNothing
        // relies on.
        AppViewModelTestAccess::setResults(model(), listed_);
    }
    void cleanup() {
        // The model goes before the home it was created in.
        model_.reset();
        home_.reset();
    }

    void copyPathAndNameFollowTheTargets() {
        selectThree();
        // The row passed is part of the selection, so all three selected rows are copied. The next
        // call passes a row outside it, so that row alone is copied and the selection stays as it
        // was for copyFileName().
        model().copyFullPath(&listed_[0]);
        model().copyFullPath(&listed_[4]);
        model().copyFileName();
        QCOMPARE(calls().copiedTexts, (std::vector<std::string>{"/data/-rf \"q\"\nx\n/etc\n/data/sub/b.txt",
                                                                "/data/c.txt", "-rf \"q\"\nx\netc\nb.txt"}));
    }

    void actionsWithoutTargetsDoNothing() {
        model().openItem();
        model().revealInFinder();
        model().copyFullPath();
        model().copyFileName();
        model().copyFileToClipboard();
        model().moveToTrash();
        model().openItems("/usr/share/applications/x.desktop");
        QVERIFY(calls().opened.empty() && calls().revealed.empty() && calls().copiedTexts.empty() &&
                calls().copiedFiles.empty() && calls().trashed.empty() && calls().openedWith.empty());
        QCOMPARE(model().results().size(), size_t(5));
    }

    void openRevealAndCopyFilesPassExactPaths() {
        selectThree();
        model().openItem();
        // Opening records one entry per file, whereas a reveal and a file copy each record one
        // call with the whole list.
        QCOMPARE(calls().opened, (std::vector<std::string>{"/data/-rf \"q\"\nx", "/etc", "/data/sub/b.txt"}));
        model().revealInFinder(&listed_[1]);
        QCOMPARE(calls().revealed, (std::vector<std::vector<std::string>>{{"/data/my file.txt"}}));
        // This row is selected, so the three selected files are copied together; the unselected
        // rows before and after it act alone.
        model().copyFileToClipboard(&listed_[3]);
        QCOMPARE(calls().copiedFiles.size(), size_t(1));
        QCOMPARE(calls().copiedFiles[0].size(), size_t(3));
        model().openItems("/apps/editor.desktop", &listed_[4]);
        QCOMPARE(calls().openedWith.back().first, std::string("/apps/editor.desktop"));
        QCOMPARE(calls().openedWith.back().second, std::vector<std::string>{"/data/c.txt"});
    }

    void trashRemovesTheTargetsOnSuccessOnly() {
        AppViewModelTestAccess::setTotalMatchedCount(model(), 5);
        model().setSelectedItems({listed_[1], listed_[3]});
        model().setSelectedItem(listed_[3]);
        // With the trash refusing, all five rows and the focus on id 3 have to survive.
        model_->desktop->trashSucceeds = false;
        model().moveToTrash();
        QCOMPARE(model().results().size(), size_t(5));
        QCOMPARE(model().selectedItem()->id, 3);

        model_->desktop->trashSucceeds = true;
        model().moveToTrash();
        // Only the latest record is read, so it doesn't matter whether the refused attempt was
        // recorded too.
        QCOMPARE(calls().trashed.back(), (std::vector<std::string>{"/data/my file.txt", "/data/sub/b.txt"}));
        QCOMPARE(names(model().results()), (QStringList{"etc", "-rf \"q\"\nx", "c.txt"}));
        // The focused row is gone, so the focus moves to the first remaining row, id 0, which also
        // becomes the whole selection.
        QCOMPARE(model().selectedItem()->id, 0);
        QCOMPARE(model().selectedItems().size(), size_t(1));
        // The total isn't lowered by trashing: it stays 5 while three rows are listed.
        QCOMPARE(model().totalMatchedCount(), int64_t(5));

        AppViewModelTestAccess::setResults(model(), {listed_[4]});
        // The pointer refers to the test's own copy, so it stays valid while the model erases its
        // row. Removing the last row clears both the focus and the selection.
        model().moveToTrash(&listed_[4]);
        QVERIFY(model().results().empty());
        QVERIFY(!model().selectedItem());
        QVERIFY(model().selectedItems().empty());
    }

    void compatibleAppsListTheDefaultFirstThenByFileName() {
        model_->desktop->defaultApp = app("/apps/org.gnome.TextEditor.desktop", "Text Editor");
        // Sorting goes by the desktop file's name, ignoring case and comparing digits as numbers,
        // so app9 precedes app10 although "Ten" was given first. The default is in this list too
        // but must appear once, at the front, and "Emacs.app" loses its suffix.
        model_->desktop->apps = {
            app("/apps/vim.desktop", "Vim"),         app("/apps/org.gnome.TextEditor.desktop", "Text Editor"),
            app("/apps/Emacs.desktop", "Emacs.app"), app("/other/vim.desktop", "Vim 2"),
            app("/apps/app10.desktop", "Ten"),       app("/apps/app9.desktop", "Nine")};
        const auto apps = model().compatibleApps(&listed_[1]);
        QStringList order;
        for (const auto& entry : apps)
            order.append(entry.name + (entry.isDefault ? "*" : ""));
        QCOMPARE(order, (QStringList{"Text Editor*", "Nine", "Ten", "Emacs", "Vim", "Vim 2"}));
        QCOMPARE(apps[0].id, QString("/apps/org.gnome.TextEditor.desktop"));
        QCOMPARE(apps[0].url, QUrl::fromLocalFile("/apps/org.gnome.TextEditor.desktop"));

        model_->desktop->defaultApp.reset();
        const auto withoutDefault = model().compatibleApps(&listed_[1]);
        // With no default, all six entries remain and none is marked.
        QCOMPARE(withoutDefault.size(), size_t(6));
        QVERIFY(std::none_of(withoutDefault.begin(), withoutDefault.end(),
                             [](const auto& entry) { return entry.isDefault; }));
        // Without an argument the focused row is used, so clearing the focus leaves nothing to
        // find applications for.
        model().setSelectedItem(std::nullopt);
        QVERIFY(model().compatibleApps().empty());
    }

    void choosingAnotherApplication() {
        FakePrompts prompts;
        model().setUserPrompts(&prompts);
        model().setSelectedItem(listed_[4]);
        // The fake prompt has no application set yet, which counts as cancelling: the prompt is
        // shown but nothing opens.
        model().chooseOtherApplicationAndOpen();
        QVERIFY(calls().openedWith.empty()); // cancelled
        QCOMPARE(prompts.prompts, (QStringList{"Open", "Open With..."}));
        prompts.application = "/apps/viewer.desktop";
        // The row passed wins over the focused one, so "my file.txt" is opened and not "c.txt".
        model().chooseOtherApplicationAndOpen(&listed_[1]);
        QCOMPARE(calls().openedWith.back().first, std::string("/apps/viewer.desktop"));
        QCOMPARE(calls().openedWith.back().second, std::vector<std::string>{"/data/my file.txt"});
    }
};

QTEST_MAIN(AppViewModelActionsTests)
#include "AppViewModelActionsTests.moc"
