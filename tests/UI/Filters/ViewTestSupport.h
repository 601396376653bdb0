// Shared pieces of the view tests: a model over a scanned fixture home, a counter of published
// searches, and what a view shows (label colours, accessible names).
#pragma once

#include "AppModel/ModelTestSupport.h"

#include <QAccessible>
#include <QLabel>

#include <memory>

namespace vistrel::testing {

// A model whose first run is done and whose index holds the fixture tree.
struct IndexedModel {
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::unique_ptr<ModelUnderTest> model;

    IndexedModel() {
        home->addFixtureTree();
        markOnboarded(*home, {home->path()});
        model = std::make_unique<ModelUnderTest>();
        QVERIFY(waitForScan(**this));
    }
    AppViewModel& operator*() const { return *model->model; }
};

// A model on its first run (nothing indexed, the wizard flag set).
struct FirstRunModel {
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::unique_ptr<ModelUnderTest> model = std::make_unique<ModelUnderTest>();
    AppViewModel& operator*() const { return *model->model; }
};

// Counts the searches that publish from now on.
class PublishedSearches {
  public:
    explicit PublishedSearches(AppViewModel& model) : spy_(&model, &AppViewModel::lastSearchMsChanged) {}
    // Waits for one search to publish and makes sure no other follows.
    bool exactlyOne() {
        if (!QTest::qWaitFor([&] { return spy_.count() >= 1; }, 5000)) return false;
        QTest::qWait(150);
        return spy_.count() == 1;
    }

  private:
    QSignalSpy spy_;
};

// Runs a query and waits until it has published, so later searches can be counted.
inline bool settleOnQuery(AppViewModel& model, const QString& query) {
    QSignalSpy published(&model, &AppViewModel::lastSearchMsChanged);
    model.setSearchText(query);
    return published.wait(5000) || published.count() > 0;
}

inline QColor textColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

inline QString accessibleName(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace vistrel::testing
