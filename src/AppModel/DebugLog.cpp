/*
 * Routes the core's report lines into Qt's logging categories. installDebugLog registers one sink
 * for the process, and both sink methods pick the category through categoryOf, so the test for
 * being enabled and the write agree.
 */
#include "AppModel/DebugLog.h"

#include "Platform/DebugLog.h"

#include <QString>

Q_LOGGING_CATEGORY(vistrelIndexLog, "vistrel.index", QtInfoMsg)
Q_LOGGING_CATEGORY(vistrelSearchLog, "vistrel.search", QtInfoMsg)
Q_LOGGING_CATEGORY(vistrelContentLog, "vistrel.content", QtInfoMsg)
Q_LOGGING_CATEGORY(vistrelAppLog, "vistrel.app", QtInfoMsg)

namespace vistrel {

namespace {

QMessageLogger::CategoryFunction categoryOf(debuglog::Area area) {
    switch (area) {
    case debuglog::Area::index:
        return vistrelIndexLog;
    case debuglog::Area::search:
        return vistrelSearchLog;
    case debuglog::Area::content:
        return vistrelContentLog;
    }
    // An area value outside the three enumerators falls back to the index category.
    return vistrelIndexLog;
}

class CategorySink final : public debuglog::Sink {
  public:
    bool enabled(debuglog::Area area) const override { return categoryOf(area)().isDebugEnabled(); }
    void write(debuglog::Area area, std::string_view line) override {
        // noquote keeps QDebug from adding quotes and escapes to the text.
        qCDebug(categoryOf(area)).noquote()
            << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
};

} // namespace

void installDebugLog() {
    static CategorySink sink; // lives until the process ends, after every reporting thread
    debuglog::setSink(&sink);
}

} // namespace vistrel
