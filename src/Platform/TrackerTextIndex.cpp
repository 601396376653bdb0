#include "Platform/TrackerTextIndex.h"

#include "Platform/DebugLog.h"

#include <libtracker-sparql/tracker-sparql.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace vistrel::platform {

namespace {

constexpr const char* fileIndexService = "org.freedesktop.Tracker3.Miner.Files";
constexpr int maxResults = 800;

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Tracker's failures only lose metadata hits; a developer sees them in the content log.
struct GErrorHolder {
    GError* error = nullptr;
    ~GErrorHolder() {
        if (!error) return;
        debuglog::report(debuglog::Area::content,
                         [this] { return std::string("Tracker: ") + error->message; });
        g_error_free(error);
    }
};

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

// Without an address GLib would try to launch a bus itself; the answer is then simply empty.
bool sessionBusConfigured() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

// A term as a quoted prefix phrase of the full-text syntax (quotes doubled inside), so that no term can
// add operators; the phrase is bound as a literal.
std::string prefixPhrase(const std::string& term) {
    std::string phrase = "\"";
    for (char c : term) {
        if (c == '"') phrase += '"';
        phrase += c;
    }
    return phrase + "\"*";
}

// The URI prefixes of the roots' contents; a root that is no absolute path bounds nothing.
std::vector<std::string> rootPrefixURIs(const std::vector<std::string>& roots) {
    std::vector<std::string> prefixes;
    for (const std::string& root : roots) {
        GErrorHolder failure;
        const GCharPtr uri(g_filename_to_uri(root.c_str(), nullptr, &failure.error));
        if (!uri) continue;
        std::string prefix = uri.get();
        if (!prefix.ends_with('/')) prefix += '/';
        prefixes.push_back(std::move(prefix));
    }
    return prefixes;
}

// Parameter names are ours (~term0 ..., ~root0 ...); the values are bound, never spliced into the text.
// One text match holds a single phrase, so every further term is matched by its own subquery.
std::string queryText(size_t termCount, size_t rootCount) {
    std::string text = "SELECT DISTINCT ?url WHERE { ?content fts:match ~term0 ; nie:isStoredAs ?file . "
                       "?file nie:url ?url . ";
    for (size_t i = 1; i < termCount; ++i)
        text += "{ SELECT ?content WHERE { ?content fts:match ~term" + std::to_string(i) + " } } ";
    if (rootCount > 0) {
        text += "FILTER (";
        for (size_t i = 0; i < rootCount; ++i) {
            if (i > 0) text += " || ";
            text += "STRSTARTS(?url, ~root" + std::to_string(i) + ")";
        }
        text += ") ";
    }
    return text + "} LIMIT " + std::to_string(maxResults);
}

std::unordered_set<std::string> runQuery(TrackerSparqlConnection* connection,
                                         const std::vector<std::string>& terms,
                                         const std::vector<std::string>& rootPrefixes) {
    std::unordered_set<std::string> paths;
    GErrorHolder failure;
    const GObjectPtr<TrackerSparqlStatement> statement(tracker_sparql_connection_query_statement(
        connection, queryText(terms.size(), rootPrefixes.size()).c_str(), nullptr, &failure.error));
    if (!statement) return paths;
    for (size_t i = 0; i < terms.size(); ++i) {
        const std::string name = "term" + std::to_string(i);
        tracker_sparql_statement_bind_string(statement.get(), name.c_str(), prefixPhrase(terms[i]).c_str());
    }
    for (size_t i = 0; i < rootPrefixes.size(); ++i) {
        const std::string name = "root" + std::to_string(i);
        tracker_sparql_statement_bind_string(statement.get(), name.c_str(), rootPrefixes[i].c_str());
    }
    const GObjectPtr<TrackerSparqlCursor> cursor(
        tracker_sparql_statement_execute(statement.get(), nullptr, &failure.error));
    if (!cursor) return paths;
    while (paths.size() < static_cast<size_t>(maxResults) &&
           tracker_sparql_cursor_next(cursor.get(), nullptr, &failure.error)) {
        const gchar* url = tracker_sparql_cursor_get_string(cursor.get(), 0, nullptr);
        if (!url) continue;
        GErrorHolder conversion;
        const GCharPtr path(g_filename_from_uri(url, nullptr, &conversion.error));
        if (path) paths.insert(path.get());
    }
    return paths;
}

} // namespace

std::unordered_set<std::string> queryTrackerTextContent(const std::vector<std::string>& terms,
                                                        const std::vector<std::string>& roots) {
    try {
        if (terms.empty() || !sessionBusConfigured()) return {};
        const std::vector<std::string> rootPrefixes = rootPrefixURIs(roots);
        if (!roots.empty() && rootPrefixes.empty()) return {};
        GErrorHolder failure;
        const GObjectPtr<TrackerSparqlConnection> connection(
            tracker_sparql_connection_bus_new(fileIndexService, nullptr, nullptr, &failure.error));
        if (!connection) return {};
        return runQuery(connection.get(), terms, rootPrefixes);
    } catch (...) {
        return {};
    }
}

} // namespace vistrel::platform
