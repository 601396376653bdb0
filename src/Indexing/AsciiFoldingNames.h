// Names whose ASCII text a case-insensitive pattern can see without it being in the lower-cased
// name: a character that case-folds to ASCII letters ("ß" to "ss", the Kelvin sign to "k") or a mark
// that composes with the letter before it when the lower-cased form is put in NFC ("e" and an acute
// accent become "é"). For every other name, a piece of ASCII text that a match must hold is in the
// lower-cased name whenever it is in the name, so a search may skip the names that lack it.
#pragma once

#include "Indexing/EntryArray.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vistrel {

bool nameFoldsToAscii(std::string_view utf8);

// The positions, ascending, of the entries whose names fold to ASCII, found on the workers.
std::vector<uint32_t> findNamesFoldingToAscii(const EntryArray& entries);

} // namespace vistrel
