#include "Search/Readers/ZipXmlDocumentReader.h"

#include "Search/Readers/ReadOnlyFile.h"

#include <pugixml.hpp>
#include <zip.h>

#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace vistrel {

namespace {

// The most bytes of a body part that are decompressed; a larger part (or a zip bomb) is not read.
// Room for a whole text budget of ASCII text with its markup.
constexpr zip_uint64_t bodyPartByteLimit = 48 * 1024 * 1024;
// A run of spaces in OpenDocument is a count; a hostile count must not fill the budget at once.
constexpr unsigned maxSpaceRun = 1024;

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::optional<std::string> readBodyPart(zip_t* archive, zip_int64_t index) {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &info) != 0) return std::nullopt;
    if ((info.valid & ZIP_STAT_SIZE) && info.size > bodyPartByteLimit) return std::nullopt;
    const std::unique_ptr<zip_file_t, ZipFileCloser> part(
        zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!part) return std::nullopt;
    // The stated size may lie: read no further than the limit whatever it says.
    std::string bytes;
    char buffer[65536];
    while (true) {
        const zip_int64_t n = zip_fread(part.get(), buffer, sizeof buffer);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > bodyPartByteLimit) return std::nullopt;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

std::optional<DocumentText> readPackage(zip_t* archive) {
    struct BodyPart {
        const char* name;
        BodyXmlKind kind;
    };
    for (const BodyPart& body : {BodyPart{"word/document.xml", BodyXmlKind::wordprocessingML},
                                 BodyPart{"content.xml", BodyXmlKind::openDocumentText}}) {
        const zip_int64_t index = zip_name_locate(archive, body.name, 0);
        if (index < 0) continue;
        const auto xml = readBodyPart(archive, index);
        if (!xml) return std::nullopt;
        return bodyTextFromXml(*xml, body.kind);
    }
    return std::nullopt;
}

// Visits the nodes below `root` in document order without recursion, so deep nesting cannot exhaust
// the stack. `enter` returns whether to enter the node's children; `leave` follows them.
template <typename Enter, typename Leave>
void walkInDocumentOrder(pugi::xml_node root, Enter&& enter, Leave&& leave) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (enter(node) && node.first_child()) {
            node = node.first_child();
            continue;
        }
        leave(node);
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
            if (node && node != root) leave(node);
        }
        if (!node || node == root) return;
        node = node.next_sibling();
    }
}

class TextCollector {
  public:
    bool isFull() const { return text_.length() >= documentTextLimit; }
    void append(const char* utf8) { text_.append(DocumentText::fromUTF8(utf8)); }
    void append(char16_t unit, unsigned count = 1) {
        for (unsigned i = 0; i < count && !isFull(); ++i)
            text_.append(unit);
    }
    DocumentText finish() {
        text_.truncate(documentTextLimit);
        return std::move(text_);
    }

  private:
    DocumentText text_;
};

bool isNamed(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

void appendChildText(pugi::xml_node element, TextCollector& text) {
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text.append(child.value());
}

// WordprocessingML keeps visible text only in w:t; deleted text and field codes live elsewhere.
void collectWordprocessingML(pugi::xml_node body, TextCollector& text) {
    const auto enter = [&](pugi::xml_node node) {
        if (text.isFull() || node.type() != pugi::node_element) return false;
        if (isNamed(node, "w:t")) {
            appendChildText(node, text);
            return false;
        }
        if (isNamed(node, "w:tab"))
            text.append(u'\t');
        else if (isNamed(node, "w:br") || isNamed(node, "w:cr"))
            text.append(u'\n');
        return true;
    };
    const auto leave = [&](pugi::xml_node node) {
        if (isNamed(node, "w:p")) text.append(u'\n');
    };
    walkInDocumentOrder(body, enter, leave);
}

// OpenDocument keeps comments and the deleted text of tracked changes (with its author and date) inside
// the body; neither is visible text.
void collectOpenDocumentText(pugi::xml_node body, TextCollector& text) {
    const auto enter = [&](pugi::xml_node node) {
        if (text.isFull()) return false;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text.append(node.value());
            return false;
        }
        if (node.type() != pugi::node_element || isNamed(node, "office:annotation") ||
            isNamed(node, "text:tracked-changes"))
            return false;
        if (isNamed(node, "text:s")) {
            text.append(u' ', std::min(node.attribute("text:c").as_uint(1), maxSpaceRun));
        } else if (isNamed(node, "text:tab")) {
            text.append(u'\t');
        } else if (isNamed(node, "text:line-break")) {
            text.append(u'\n');
        }
        return true;
    };
    const auto leave = [&](pugi::xml_node node) {
        if (isNamed(node, "text:p") || isNamed(node, "text:h")) text.append(u'\n');
    };
    walkInDocumentOrder(body, enter, leave);
}

} // namespace

std::optional<DocumentText> bodyTextFromXml(std::string_view xml, BodyXmlKind kind) {
    // No DTD is read and only the predefined and numeric entities are expanded, so entity tricks stay text.
    pugi::xml_document document;
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    if (!document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_auto)) return std::nullopt;
    const pugi::xml_node root = document.document_element();
    TextCollector text;
    if (kind == BodyXmlKind::wordprocessingML) {
        const pugi::xml_node body = root.child("w:body");
        if (!isNamed(root, "w:document") || !body) return std::nullopt;
        collectWordprocessingML(body, text);
    } else {
        const pugi::xml_node body = root.child("office:body");
        if (!isNamed(root, "office:document-content") || !body) return std::nullopt;
        collectOpenDocumentText(body, text);
    }
    return text.finish();
}

std::optional<DocumentText> readZipXmlDocument(ReadOnlyFile file) {
    int error = 0;
    const int fd = file.release();
    ZipArchive archive(zip_fdopen(fd, ZIP_RDONLY, &error));
    if (!archive) {
        ::close(fd);
        return std::nullopt;
    }
    return readPackage(archive.get());
}

std::optional<DocumentText> readZipXmlDocument(std::string_view packageBytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(packageBytes.data(), packageBytes.size(), 0, &error);
    if (!source) return std::nullopt;
    ZipArchive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    return readPackage(archive.get());
}

} // namespace vistrel
