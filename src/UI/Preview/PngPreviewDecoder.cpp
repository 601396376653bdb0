#include "UI/Preview/PngPreviewDecoder.h"

#include <QFile>
#include <QImageReader>

#include <libdeflate.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vistrel {

namespace {

constexpr std::array<uchar, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Wider or taller pictures are left to the general reader.
constexpr uint32_t maxSide = 1u << 16;

// A large scratch area, mapped apart from the heap so that it goes back to the system when done,
// and backed by huge pages where the system allows: on some machines touching a fresh page at a
// time costs more than the decoding itself.
class ScratchBuffer {
  public:
    explicit ScratchBuffer(size_t size) {
        constexpr size_t hugePage = size_t(2) << 20;
        length_ = (std::max<size_t>(size, 1) + hugePage - 1) / hugePage * hugePage;
        const size_t mapped = length_ + hugePage;
        void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED) return;
        // Keep the huge-page-aligned part only.
        const auto start = reinterpret_cast<uintptr_t>(area);
        const uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
        if (aligned > start) ::munmap(area, aligned - start);
        if (start + mapped > aligned + length_)
            ::munmap(reinterpret_cast<void*>(aligned + length_), start + mapped - aligned - length_);
        data_ = reinterpret_cast<uchar*>(aligned);
        ::madvise(data_, length_, MADV_HUGEPAGE);
    }
    ~ScratchBuffer() {
        if (data_) ::munmap(data_, length_);
    }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    uchar* data() const { return data_; }

  private:
    uchar* data_ = nullptr;
    size_t length_ = 0;
};

enum ColourType : uchar { grey = 0, rgb = 2, palette = 3, greyAlpha = 4, rgbAlpha = 6 };

// The image reader's allocation limit in bytes; 0 for none.
size_t allocationLimitBytes() {
    return size_t(std::max(QImageReader::allocationLimit(), 0)) << 20;
}

uint32_t bigEndian32(const uchar* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

struct PngFile {
    uint32_t width = 0;
    uint32_t height = 0;
    uchar colourType = 0;
    int channels = 0;                // bytes per pixel
    std::array<QRgb, 256> palette{}; // palette pictures: the colours, alpha from the tRNS chunk
    bool paletteHasAlpha = false;
    // Every IDAT chunk's data, in order; the file's size bounds it.
    std::unique_ptr<ScratchBuffer> compressed;
    size_t compressedSize = 0;
};

int channelsOf(uchar colourType) {
    switch (colourType) {
    case grey:
    case palette:
        return 1;
    case greyAlpha:
        return 2;
    case rgb:
        return 3;
    case rgbAlpha:
        return 4;
    }
    return 0;
}

// Reads the chunks up to IEND; false for anything this decoder leaves to the general reader.
bool readChunks(QFile& input, PngFile& png) {
    std::array<uchar, 8> signature{};
    if (input.read(reinterpret_cast<char*>(signature.data()), 8) != 8 || signature != pngSignature)
        return false;
    const qint64 fileSize = input.size();
    const size_t limit = allocationLimitBytes();
    if (limit != 0 && size_t(fileSize) > limit) return false;
    png.compressed = std::make_unique<ScratchBuffer>(size_t(fileSize));
    if (!png.compressed->data()) return false;
    bool sawHeader = false;
    while (true) {
        std::array<uchar, 8> head{};
        if (input.read(reinterpret_cast<char*>(head.data()), 8) != 8) return false;
        const uint32_t length = bigEndian32(head.data());
        if (length > uint32_t(fileSize - input.pos())) return false;
        const char* type = reinterpret_cast<const char*>(head.data() + 4);
        if (!sawHeader && std::memcmp(type, "IHDR", 4) != 0) return false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            // Within the file's size: the length was checked against what is left of the file.
            if (input.read(reinterpret_cast<char*>(png.compressed->data() + png.compressedSize), length) !=
                length)
                return false;
            png.compressedSize += length;
        } else if (std::memcmp(type, "eXIf", 4) == 0) {
            return false; // the general reader turns the picture as its camera data says
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return sawHeader && png.compressedSize != 0;
        } else if (std::memcmp(type, "IHDR", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0 ||
                   std::memcmp(type, "tRNS", 4) == 0) {
            const QByteArray data = input.read(length);
            if (data.size() != qsizetype(length)) return false;
            const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
            if (type[0] == 'I') {
                if (sawHeader || length != 13) return false;
                sawHeader = true;
                png.width = bigEndian32(bytes);
                png.height = bigEndian32(bytes + 4);
                png.colourType = bytes[9];
                png.channels = channelsOf(png.colourType);
                // 8 bits per sample, deflate, adaptive filtering, not interlaced.
                if (bytes[8] != 8 || png.channels == 0 || bytes[10] != 0 || bytes[11] != 0 || bytes[12] != 0)
                    return false;
                if (png.width == 0 || png.height == 0 || png.width > maxSide || png.height > maxSide)
                    return false;
            } else if (type[0] == 'P') {
                if (length % 3 != 0 || length > 3 * 256) return false;
                for (uint32_t entry = 0; entry < length / 3; ++entry)
                    png.palette[entry] = qRgb(bytes[3 * entry], bytes[3 * entry + 1], bytes[3 * entry + 2]);
            } else {
                // A transparent colour key of a grey or RGB picture is left to the general reader.
                if (png.colourType != palette || length > 256) return false;
                for (uint32_t entry = 0; entry < length; ++entry) {
                    const QRgb colour = png.palette[entry];
                    png.palette[entry] = qRgba(qRed(colour), qGreen(colour), qBlue(colour), bytes[entry]);
                    png.paletteHasAlpha = png.paletteHasAlpha || bytes[entry] != 255;
                }
            }
        } else if (!input.seek(input.pos() + length)) {
            return false;
        }
        if (!input.seek(input.pos() + 4)) return false; // the CRC: the stream's own checksum is checked
    }
}

// Without branches: which neighbour wins depends on the picture and would defeat prediction.
int paethPredictor(int left, int above, int aboveLeft) {
    const int towardsLeft = std::abs(above - aboveLeft);
    const int towardsAbove = std::abs(left - aboveLeft);
    const int towardsCorner = std::abs(left + above - 2 * aboveLeft);
    const int aboveOrCorner = towardsAbove <= towardsCorner ? above : aboveLeft;
    return ((towardsLeft <= towardsAbove) & (towardsLeft <= towardsCorner)) ? left : aboveOrCorner;
}

enum Filter : uchar { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

// The filters that look left, one pixel of `Channels` bytes at a time: the pixel to the left stays
// in registers instead of being read back from the row just written.
template <int Channels, Filter Kind> void unfilterLeftward(uchar* row, const uchar* above, size_t pixels) {
    int left[Channels] = {};
    int aboveLeft[Channels] = {};
    for (size_t x = 0; x < pixels; ++x, row += Channels, above += Channels) {
#pragma GCC unroll 4
        for (int c = 0; c < Channels; ++c) {
            int value = row[c];
            if constexpr (Kind == sub)
                value += left[c];
            else if constexpr (Kind == average)
                value += (left[c] + above[c]) >> 1;
            else
                value += paethPredictor(left[c], above[c], aboveLeft[c]);
            value &= 0xff;
            row[c] = uchar(value);
            left[c] = value;
            aboveLeft[c] = above[c];
        }
    }
}

template <int Channels> bool unfilterRow(uchar filter, uchar* row, const uchar* above, size_t pixels) {
    switch (filter) {
    case none:
        return true;
    case sub:
        unfilterLeftward<Channels, sub>(row, above, pixels);
        return true;
    case up:
        for (size_t i = 0; i < pixels * Channels; ++i)
            row[i] = uchar(row[i] + above[i]);
        return true;
    case average:
        unfilterLeftward<Channels, average>(row, above, pixels);
        return true;
    case paeth:
        unfilterLeftward<Channels, paeth>(row, above, pixels);
        return true;
    }
    return false;
}

// Undoes the row's filter in place; `above` is the row above, already unfiltered (zeros first).
bool unfilterRow(uchar filter, uchar* row, const uchar* above, size_t pixels, int channels) {
    switch (channels) {
    case 1:
        return unfilterRow<1>(filter, row, above, pixels);
    case 2:
        return unfilterRow<2>(filter, row, above, pixels);
    case 3:
        return unfilterRow<3>(filter, row, above, pixels);
    default:
        return unfilterRow<4>(filter, row, above, pixels);
    }
}

// Averages the picture's rows, given one by one, into a smaller picture: each shown pixel is the
// mean of the source pixels that fall on it (alpha-weighted, so that hidden colours do not bleed).
class BoxReducer {
  public:
    BoxReducer(const PngFile& png, QSize shown)
        : png_(png), shown_(shown), hasAlpha_(png.colourType == greyAlpha || png.colourType == rgbAlpha ||
                                              (png.colourType == palette && png.paletteHasAlpha)),
          image_(shown, hasAlpha_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32),
          firstColumn_(size_t(shown.width()) + 1), sums_(size_t(shown.width()) * 4, 0) {
        // Shown column k covers the source columns from firstColumn_[k] up to firstColumn_[k + 1].
        for (size_t column = 0; column <= size_t(shown.width()); ++column)
            firstColumn_[column] = uint32_t((uint64_t(column) * png.width + uint64_t(shown.width()) - 1) /
                                            uint64_t(shown.width()));
    }

    bool isNull() const { return image_.isNull(); }

    void addRow(uint32_t y, const uchar* row) {
        const int shownRow = int(uint64_t(y) * uint64_t(shown_.height()) / png_.height);
        if (shownRow != currentRow_) {
            finishRow();
            currentRow_ = shownRow;
        }
        ++rowsSummed_;
        switch (png_.colourType) {
        case grey:
            addPixels(
                row,
                [](const uchar* pixel) {
                    return Sample{pixel[0], pixel[0], pixel[0], 255};
                },
                1);
            break;
        case greyAlpha:
            addPixels(
                row,
                [](const uchar* pixel) {
                    return Sample{pixel[0], pixel[0], pixel[0], pixel[1]};
                },
                2);
            break;
        case rgb:
            addPixels(
                row,
                [](const uchar* pixel) {
                    return Sample{pixel[0], pixel[1], pixel[2], 255};
                },
                3);
            break;
        case rgbAlpha:
            addPixels(
                row,
                [](const uchar* pixel) {
                    return Sample{pixel[0], pixel[1], pixel[2], pixel[3]};
                },
                4);
            break;
        case palette:
            addPixels(
                row,
                [this](const uchar* pixel) {
                    const QRgb colour = png_.palette[pixel[0]];
                    return Sample{uint32_t(qRed(colour)), uint32_t(qGreen(colour)), uint32_t(qBlue(colour)),
                                  uint32_t(qAlpha(colour))};
                },
                1);
            break;
        }
    }

    QImage finish() {
        finishRow();
        return std::move(image_);
    }

  private:
    struct Sample {
        uint32_t red, green, blue, alpha;
    };

    template <typename Read> void addPixels(const uchar* row, Read read, int channels) {
        if (hasAlpha_)
            addPixels<true>(row, read, channels);
        else
            addPixels<false>(row, read, channels);
    }

    // Sums each shown column's source pixels in registers before adding them to its total.
    template <bool HasAlpha, typename Read> void addPixels(const uchar* row, Read read, int channels) {
        for (size_t column = 0; column < size_t(shown_.width()); ++column) {
            uint64_t red = 0, green = 0, blue = 0, alpha = 0;
            const uchar* pixel = row + size_t(firstColumn_[column]) * size_t(channels);
            for (uint32_t x = firstColumn_[column]; x < firstColumn_[column + 1]; ++x, pixel += channels) {
                const Sample sample = read(pixel);
                if constexpr (HasAlpha) {
                    red += sample.red * sample.alpha;
                    green += sample.green * sample.alpha;
                    blue += sample.blue * sample.alpha;
                    alpha += sample.alpha;
                } else {
                    red += sample.red;
                    green += sample.green;
                    blue += sample.blue;
                }
            }
            uint64_t* sum = &sums_[4 * column];
            sum[0] += red;
            sum[1] += green;
            sum[2] += blue;
            sum[3] += alpha;
        }
    }

    void finishRow() {
        if (currentRow_ < 0 || rowsSummed_ == 0) return;
        auto* out = reinterpret_cast<QRgb*>(image_.scanLine(currentRow_));
        for (size_t column = 0; column < size_t(shown_.width()); ++column) {
            uint64_t* sum = &sums_[4 * column];
            const double count = double(firstColumn_[column + 1] - firstColumn_[column]) * rowsSummed_;
            const double mean = count > 0 ? 1.0 / count : 0.0;
            auto channel = [](double value) { return std::min(int(value + 0.5), 255); };
            if (hasAlpha_) {
                const int alpha = channel(double(sum[3]) * mean);
                const double premultiplied = mean / 255;
                out[column] = qRgba(std::min(channel(double(sum[0]) * premultiplied), alpha),
                                    std::min(channel(double(sum[1]) * premultiplied), alpha),
                                    std::min(channel(double(sum[2]) * premultiplied), alpha), alpha);
            } else {
                out[column] = qRgb(channel(double(sum[0]) * mean), channel(double(sum[1]) * mean),
                                   channel(double(sum[2]) * mean));
            }
            std::fill(sum, sum + 4, 0);
        }
        rowsSummed_ = 0;
    }

    const PngFile& png_;
    QSize shown_;
    bool hasAlpha_;
    QImage image_;
    std::vector<uint32_t> firstColumn_; // per shown column, the first source column on it
    std::vector<uint64_t> sums_;        // per shown column: red, green, blue, alpha
    int currentRow_ = -1;
    uint32_t rowsSummed_ = 0;
};

struct DeflateDecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

} // namespace

PngPreview decodePngPreview(const QString& file, QSize target) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) return {};
    PngFile png;
    if (!readChunks(input, png)) return {};
    input.close();

    const size_t rowBytes = size_t(png.width) * size_t(png.channels);
    const size_t rawBytes = size_t(png.height) * (rowBytes + 1);
    const size_t limit = allocationLimitBytes();
    if (limit != 0 && (rawBytes > limit || size_t(png.width) * png.height * 4 > limit)) return {};

    const QSize source(int(png.width), int(png.height));
    const QSize shown = source.width() <= target.width() && source.height() <= target.height()
                            ? source
                            : source.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    BoxReducer reducer(png, shown);
    if (reducer.isNull()) return {};

    const ScratchBuffer raw(rawBytes);
    const std::unique_ptr<libdeflate_decompressor, DeflateDecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!raw.data() || !decompressor) return {};
    if (libdeflate_zlib_decompress(decompressor.get(), png.compressed->data(), png.compressedSize, raw.data(),
                                   rawBytes, nullptr) != LIBDEFLATE_SUCCESS)
        return {};
    png.compressed.reset();

    const std::vector<uchar> zeros(rowBytes, 0);
    const uchar* above = zeros.data();
    for (uint32_t y = 0; y < png.height; ++y) {
        uchar* line = raw.data() + size_t(y) * (rowBytes + 1);
        uchar* row = line + 1;
        if (!unfilterRow(line[0], row, above, png.width, png.channels)) return {};
        reducer.addRow(y, row);
        above = row;
    }
    return {reducer.finish(), source};
}

} // namespace vistrel
