// libFuzzer target: the docx/odt reader. The first byte chooses a whole package or one body part.
#include "Search/Readers/ZipXmlDocumentReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        (void)vistrel::readZipXmlDocument(bytes);
        break;
    case 1:
        (void)vistrel::bodyTextFromXml(bytes, vistrel::BodyXmlKind::wordprocessingML);
        break;
    default:
        (void)vistrel::bodyTextFromXml(bytes, vistrel::BodyXmlKind::openDocumentText);
        break;
    }
    return 0;
}
