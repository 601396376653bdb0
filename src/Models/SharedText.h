// An immutable text that copies share: the index keeps each folder's path once, and every result
// in that folder holds the same text. A copy costs one atomic increment instead of an allocation.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace vistrel {

class SharedText {
  public:
    SharedText() = default;
    SharedText(std::string_view text);
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    SharedText(const char* text) : SharedText(std::string_view(text)) {}
    SharedText(const SharedText& other) noexcept : text_(other.text_) { retain(); }
    SharedText(SharedText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept {
        SharedText copy(other);
        std::swap(text_, copy.text_);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~SharedText() { release(); }

    std::string_view view() const {
        return text_ ? std::string_view(chars(), text_->size) : std::string_view();
    }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    size_t size() const { return text_ ? text_->size : 0; }
    bool empty() const { return size() == 0; }
    // The shared block (its count, then its characters), for a prefetch or to tell shared copies
    // apart; null for the empty text.
    const void* address() const { return text_; }
    // Bytes of the shared block, whoever else holds it.
    size_t heapBytes() const { return text_ ? sizeof(Header) + text_->size + 1 : 0; }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.text_ == b.text_ || a.view() == b.view();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }
    friend auto operator<=>(const SharedText& a, const SharedText& b) { return a.view() <=> b.view(); }

  private:
    // The characters follow the header in the same allocation, NUL-terminated.
    struct Header {
        std::atomic<uint32_t> references;
        uint32_t size;
    };
    const char* chars() const { return reinterpret_cast<const char*>(text_ + 1); }
    void retain() const {
        if (text_) text_->references.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept;

    Header* text_ = nullptr;
};

std::ostream& operator<<(std::ostream& stream, const SharedText& text);

} // namespace vistrel
