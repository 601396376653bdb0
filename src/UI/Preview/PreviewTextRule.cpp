/*
 * Decides from the recorded facts whether a file counts as text, then reads a bounded piece of it
 * and turns the bytes into a string. readTextExcerpt gathers the bytes and hands them to
 * decodeTextExcerpt, which refuses binary data.
 */
#include "UI/Preview/PreviewTextRule.h"
#include "UI/Preview/PreviewDisplayMode.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vistrel {

bool qualifiesForTextPreview(const SearchResultItem& item) {
    const bool textLike =
        item.category == FileCategory::code || isTextPreviewExtension(item.ext) || item.name.starts_with('.');
    return textLike && item.size >= 0 && item.size <= maxTextPreviewFileBytes;
}

std::optional<QString> decodeTextExcerpt(const QByteArray& bytes) {
    if (bytes.isEmpty()) return std::nullopt;
    const QByteArrayView probe(bytes.constData(), std::min<qsizetype>(bytes.size(), binaryProbeBytes));
    if (probe.contains('\0')) return std::nullopt;
    // Stateless: a sequence cut at the end is an error, not a state kept for more input.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Latin-1 has a character for each byte value, so this step cannot fail: 63 61 66 E9 is
    // invalid UTF-8 and becomes "café".
    return QString::fromLatin1(bytes);
}

std::optional<QString> readTextExcerpt(const std::string& path, size_t limit) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    QByteArray bytes(qsizetype(limit), Qt::Uninitialized);
    qsizetype filled = 0;
    bool failed = false;
    // A read may return less than asked, so the loop goes on until the buffer is full or the file
    // ends.
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        filled += got;
    }
    ::close(fd);
    if (failed) return std::nullopt;
    bytes.truncate(filled);
    return decodeTextExcerpt(bytes);
}

} // namespace vistrel
