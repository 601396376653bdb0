/*
 * Names each preview mode and decides between the text view and the system preview: without text
 * it is the system preview, then the mode settles it, and automatic alone asks the extension list.
 */
#include "UI/Preview/PreviewDisplayMode.h"

#include <algorithm>

namespace vistrel {

QString rawValue(PreviewDisplayMode mode) {
    switch (mode) {
    case PreviewDisplayMode::automatic:
        return QStringLiteral("Automatica");
    case PreviewDisplayMode::quickLook:
        return QStringLiteral("QuickLook");
    case PreviewDisplayMode::textCode:
        return QStringLiteral("Testo / Codice");
    }
    return {};
}

bool isTextPreviewExtension(std::string_view ext) {
    // Matching is exact: ext needs lower case and no dot.
    return std::ranges::find(textPreviewExtensions, ext) != textPreviewExtensions.end();
}

bool isQuickLookFirstExtension(std::string_view ext) {
    return std::ranges::find(quickLookFirstExtensions, ext) != quickLookFirstExtensions.end();
}

bool shouldShowTextPreview(PreviewDisplayMode mode, bool hasText, std::string_view ext) {
    if (!hasText) return false;
    switch (mode) {
    case PreviewDisplayMode::quickLook:
        return false;
    case PreviewDisplayMode::textCode:
        return true;
    case PreviewDisplayMode::automatic:
        // html stands in both lists and so gives false here, while txt, or an unlisted extension,
        // gives true.
        return !isQuickLookFirstExtension(ext);
    }
    return false;
}

} // namespace vistrel
