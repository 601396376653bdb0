// libFuzzer target: the RTF text reader on arbitrary bytes after an RTF header.
#include "Search/Readers/RtfTextReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string rtf = "{\\rtf1 ";
    rtf.append(reinterpret_cast<const char*>(data), size);
    (void)vistrel::rtfText(rtf);
    return 0;
}
