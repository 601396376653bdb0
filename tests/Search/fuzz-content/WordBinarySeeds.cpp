// Writes starting inputs for the binary Word fuzzer: word-binary-seeds FOLDER.
#include "../DocumentFixtures.h"

#include <filesystem>
#include <fstream>

// Builds three documents in memory, two through the Word fixture and one as a bare compound file,
// and writes them as seed0, seed1 and seed2 into the folder given as the one argument. Any other
// argument count returns 2 before anything is created.
int main(int argc, char** argv) {
    using namespace vistrel::testing;
    if (argc != 2) return 2;
    std::filesystem::create_directories(argv[1]);
    const std::string seeds[] = {
        wordBinaryDocument({{u"Testo\r\x13 REF \x14r\x15\x07"}, {u"Citt\u00e0\x0b", false}}),
        wordBinaryDocument({{u"uno"}, {u"due", false}, {u"tre"}}, 4),
        compoundFile({{u"WordDocument", std::string(5000, 'w')}, {u"0Table", "t"}, {u"Small", "s"}}),
    };
    int index = 0;
    for (const auto& seed : seeds) {
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(index++), std::ios::binary)
            .write(seed.data(), static_cast<std::streamsize>(seed.size()));
    }
    return 0;
}
