// The pixel size of an image, read from its header alone: "1920 × 1080 px".
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace vistrel {

// Nothing when the file is no image the reader knows, is a vector drawing, or its header gives no
// size.
std::optional<QString> imagePixelSizeText(const std::string& path);

} // namespace vistrel
