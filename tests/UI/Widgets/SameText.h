// Whether two pictures of the same text are the same, but where the smoothed edges of neighbouring
// glyphs overlap: there, a text copied from its image and the text drawn straight round a blend by
// one level at most, at one pixel a glyph at most.
#pragma once

#include <QImage>

#include <cstdlib>

inline bool sameText(const QImage& copied, const QImage& straight, qsizetype glyphs) {
    if (copied.size() != straight.size()) return false;
    qsizetype differing = 0;
    for (int y = 0; y < copied.height(); ++y) {
        for (int x = 0; x < copied.width(); ++x) {
            const QRgb a = copied.pixel(x, y);
            const QRgb b = straight.pixel(x, y);
            if (a == b) continue;
            ++differing;
            for (int shift : {0, 8, 16, 24})
                if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 1) return false;
        }
    }
    return differing <= glyphs;
}
