// libFuzzer target: the binary Word reader and the compound-file container under it.
#include "Search/Readers/WordBinaryReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)vistrel::wordBinaryDocumentText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
