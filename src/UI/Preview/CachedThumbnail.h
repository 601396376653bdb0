// The desktop's shared thumbnail cache (the freedesktop layout: thumbnails/x-large, xx-large and
// large under $XDG_CACHE_HOME, each file named for the MD5 of the picture's file URI). A file
// manager's thumbnail serves as a quick first picture while the file itself is decoded. It counts
// only when it names the file's URI and the file's modification time (Thumb::URI, Thumb::MTime).
// Read only; runs on any thread.
#pragma once

#include <QImage>

#include <ctime>
#include <string>

namespace vistrel {

// $XDG_CACHE_HOME/thumbnails when XDG_CACHE_HOME is absolute, else ~/.cache/thumbnails.
std::string thumbnailCacheDirectory();

// The largest valid thumbnail of the picture at `path` (modified at `modifiedAt`, in seconds), or
// a null image.
QImage loadCachedThumbnail(const std::string& path, std::time_t modifiedAt,
                           const std::string& cacheDirectory);

} // namespace vistrel
