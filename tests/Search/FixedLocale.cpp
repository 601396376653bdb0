// Every search test runs in one known time zone and locale, so that dates and name order are fixed.
#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

class FixedLocale : public testing::Environment {
  public:
    void SetUp() override {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Rome"));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new FixedLocale);

} // namespace
