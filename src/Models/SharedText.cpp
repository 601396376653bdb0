/*
 * Places a text's count, size and characters in one heap block, which the last holder to release
 * it frees.
 */
#include "Models/SharedText.h"

#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace vistrel {

SharedText::SharedText(std::string_view text) {
    if (text.empty()) return;
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        throw std::length_error("text too long to share");
    // The extra byte is for the NUL: "abc" takes the header plus 4 bytes.
    void* memory = ::operator new(sizeof(Header) + text.size() + 1);
    text_ = new (memory) Header{1, static_cast<uint32_t>(text.size())};
    char* out = reinterpret_cast<char*>(text_ + 1);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
}

void SharedText::release() noexcept {
    // fetch_sub returns the count before the decrement, so 1 means the last holder.
    if (text_ && text_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        text_->~Header();
        ::operator delete(text_);
    }
    text_ = nullptr;
}

std::ostream& operator<<(std::ostream& stream, const SharedText& text) {
    return stream << text.view();
}

} // namespace vistrel
