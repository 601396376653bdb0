/*
 * Looks up the desktop applications registered for a file's type and launches files with them. The
 * lookups turn a path into a content type, ask GIO for its handlers and pass each through
 * describe, which copies what is needed into plain strings. The desktop file path in such a result
 * is what openWithApplication takes to load the same application again. Both launch functions
 * report failure only as false and drop GIO's error text.
 */
#include "Platform/DesktopApplications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace vistrel::platform {

namespace {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

std::string takeString(gchar* text) {
    std::string value = text ? text : "";
    g_free(text);
    return value;
}

// The type from the file's contents and name; folders are inode/directory.
std::string contentTypeOf(const std::string& path) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GObjectPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                 G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (info) {
        if (const char* type = g_file_info_get_content_type(info.get())) return type;
    }
    // With no data passed, this guesses from the name alone, so a file that cannot be queried
    // still gets a type.
    return takeString(g_content_type_guess(path.c_str(), nullptr, 0, nullptr));
}

std::optional<DesktopApplication> describe(GAppInfo* app) {
    if (!G_IS_DESKTOP_APP_INFO(app)) return std::nullopt;
    const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app));
    // Without a desktop file path the application could not be launched later, so it is left out.
    if (!file) return std::nullopt;
    const char* name = g_app_info_get_display_name(app);
    GIcon* icon = g_app_info_get_icon(app);
    return DesktopApplication{file, name ? name : "", icon ? takeString(g_icon_to_string(icon)) : ""};
}

} // namespace

std::optional<DesktopApplication> defaultApplicationFor(const std::string& path) {
    // FALSE also accepts handlers that take only local paths, not URIs.
    GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(contentTypeOf(path).c_str(), FALSE));
    return app ? describe(app.get()) : std::nullopt;
}

std::vector<DesktopApplication> applicationsFor(const std::string& path) {
    std::vector<DesktopApplication> applications;
    GList* list = g_app_info_get_all_for_type(contentTypeOf(path).c_str());
    for (GList* node = list; node; node = node->next) {
        if (auto application = describe(G_APP_INFO(node->data)))
            applications.push_back(std::move(*application));
    }
    // Frees the list and its references; the results hold copies, and a null list is fine.
    g_list_free_full(list, g_object_unref);
    return applications;
}

bool openWithDefaultApplication(const std::string& path) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    const std::string uri = takeString(g_file_get_uri(file.get()));
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    g_clear_error(&error);
    return launched;
}

bool openWithApplication(const std::string& desktopFile, const std::vector<std::string>& paths) {
    GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new_from_filename(desktopFile.c_str()));
    if (!app) return false;
    GList* files = nullptr;
    // Prepending in reverse keeps the caller's order: for {a, b}, b goes in first, then a before
    // it.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        files = g_list_prepend(files, g_file_new_for_path(it->c_str()));
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(app.get()), files, nullptr, &error);
    g_clear_error(&error);
    g_list_free_full(files, g_object_unref);
    return launched;
}

} // namespace vistrel::platform
