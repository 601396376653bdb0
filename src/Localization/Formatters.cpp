/*
 * Turns sizes, counts, times and paths into display text. The formatters are function-local
 * statics, built on first use and then shared; C++ makes that first construction safe across
 * threads. Only the date formatter also needs a lock for each use.
 */
#include "Localization/Formatters.h"

#include "Platform/UserDirectories.h"

#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace vistrel::Formatters {

namespace {

const icu::Locale& italian() {
    static const icu::Locale locale("it_IT");
    return locale;
}

const icu::number::LocalizedNumberFormatter& numberFormatter() {
    static const auto formatter = icu::number::NumberFormatter::withLocale(italian());
    return formatter;
}

// ICU date formatters keep a working calendar, so concurrent calls share one under a lock.
class DateTimeFormatter {
  public:
    DateTimeFormatter() {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"dd/MM/yyyy HH:mm"),
                                                                 italian(), status);
        // On failure the pointer stays empty and format() answers "--".
        if (U_SUCCESS(status)) formatter_ = std::move(formatter);
    }

    std::string format(int64_t seconds) const {
        icu::UnicodeString text;
        {
            std::lock_guard guard(lock_);
            if (!formatter_) return "--";
            // ICU counts time in milliseconds since 1970. The cast to a floating-point UDate comes
            // first, so the product cannot overflow an integer.
            formatter_->format(static_cast<UDate>(seconds) * 1000.0, text);
        }
        std::string result;
        text.toUTF8String(result);
        return result;
    }

  private:
    mutable std::mutex lock_;
    std::unique_ptr<icu::SimpleDateFormat> formatter_;
};

const DateTimeFormatter& dateTimeFormatter() {
    static const DateTimeFormatter formatter;
    return formatter;
}

} // namespace

const ByteCountFormatter& byteFormatter() {
    // The locale is read from the environment once, on the first call; later changes to the
    // variables have no effect.
    static const ByteCountFormatter formatter(systemNumericLocale());
    return formatter;
}

std::string formatBytes(int64_t bytes, bool isDirectory) {
    if (isDirectory) return "--";
    // Handled here because the size formatter would write "0 bytes".
    if (bytes == 0) return "0 B";
    return byteFormatter().string(bytes);
}

std::string formatTimestamp(int64_t t) {
    if (t < 1) return "--";
    return dateTimeFormatter().format(t);
}

std::string formatInt(int64_t n) {
    UErrorCode status = U_ZERO_ERROR;
    std::string text;
    numberFormatter().formatInt(n, status).toString(status).toUTF8String(text);
    // If ICU fails, the plain digits without grouping are shown.
    return U_SUCCESS(status) && !text.empty() ? text : std::to_string(n);
}

std::string compactPath(std::string_view path, std::string_view home) {
    if (path == home) return "~";
    // The slash test keeps neighbours apart: with home "/home/a", "/home/a/x" becomes "~/x" but
    // "/home/ab/x" stays. The size test makes the index valid.
    if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')
        return "~" + std::string(path.substr(home.size()));
    return std::string(path);
}

std::string compactPath(std::string_view path) {
    return compactPath(path, platform::homeDirectory());
}

std::string formatRelativeTimestamp(int64_t t, const DateThresholds& thresholds) {
    if (t < 1) return "";
    const int64_t s = thresholds.now - t;
    constexpr int64_t minute = 60, hour = 3'600, day = 86'400, year = 31'536'000;
    // Ages below an hour come before the calendar tests, so at 00:05 a time of 23:50 reads "15 min
    // fa", not "Ieri".
    if (s >= 0 && s < minute) return "Adesso";
    if (s >= minute && s < hour) return std::to_string(s / minute) + " min fa";
    if (t >= thresholds.startOfToday)
        return "Oggi (" + std::to_string(std::max<int64_t>(s / hour, 1)) + "h fa)";
    if (t >= thresholds.startOfYesterday) return "Ieri";
    // Thresholds follow calendar days but s / day counts full 24 hours: at 08:00, 20:00 two days
    // ago is 36 hours, gives 1 and is raised to 2.
    if (t >= thresholds.sevenDaysAgo) return std::to_string(std::max<int64_t>(s / day, 2)) + " giorni fa";
    if (t >= thresholds.thirtyDaysAgo) return std::to_string(std::max<int64_t>(s / day, 7)) + "g fa";
    if (t >= thresholds.startOfYear) return "Quest'anno";
    // Last December seen 60 days later gives 0 whole years and is raised to 1.
    return std::to_string(std::max<int64_t>(s / year, 1)) + "a fa";
}

} // namespace vistrel::Formatters
