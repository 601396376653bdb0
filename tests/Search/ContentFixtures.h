// Temporary folders with small files for the content-search tests.
#pragma once

#include "Indexing/TempTree.h"

#include <fstream>
#include <string>
#include <string_view>

namespace vistrel::testing {

// Wraps a temporary tree and writes small files directly under its root, joining root and name
// with one slash; write returns the full path, ready for the code that reads the file.
class TempFolder {
  public:
    const std::string& path() const { return tree_.root(); }
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string file = path() + "/" + std::string(name);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

  private:
    fixtures::TempTree tree_;
};

} // namespace vistrel::testing
