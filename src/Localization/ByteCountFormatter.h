// File sizes in the decimal file style (1 KB = 1000 bytes): "N bytes" below one kilobyte, whole KB,
// MB with one decimal, GB and TB with two, trailing zeros dropped, half-up rounding; a value that
// rounds up to 1000 of a unit is written in the next unit.
#pragma once

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <array>
#include <cstdint>
#include <string>

namespace vistrel {

class ByteCountFormatter {
  public:
    // The locale gives the decimal mark, grouping and minus sign; the unit words are fixed.
    explicit ByteCountFormatter(const icu::Locale& locale);

    std::string string(int64_t byteCount) const;

  private:
    // Indexed by the number of decimals: 0, 1 or 2.
    std::array<icu::number::LocalizedNumberFormatter, 3> numbers_;
};

// The locale of the user's number conventions: LC_ALL, then LC_NUMERIC, then LANG.
icu::Locale systemNumericLocale();

} // namespace vistrel
