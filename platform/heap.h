// Heap blocks whose allocation can fail without an exception, so that the program can report a
// memory shortage and keep the catalogue it has.
#pragma once

#include "platform/host.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

inline std::uint32_t free_memory() {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(host.available_memory(), INT32_MAX));
}

// Null when memory is short.
template <class T> T* heap_new() {
    void* block = host.allocate(sizeof(T));
    return block ? new (block) T() : nullptr;
}

template <class T> void heap_delete(T* object) {
    std::destroy_at(object);
    std::free(object);
}

// An owned, zero-terminated text, or none.
class heap_text {
public:
    // Keeps the old text and returns false when memory is short.
    [[nodiscard]] bool assign(std::string_view text) {
        char* copy = static_cast<char*>(host.allocate(text.size() + 1));
        if (!copy)
            return false;
        *std::copy(text.begin(), text.end(), copy) = '\0';
        text_.reset(copy);
        return true;
    }
    void reset() { text_.reset(); }

    explicit operator bool() const { return text_ != nullptr; }
    // Null for none.
    char* get() const { return text_.get(); }
    // Empty for none.
    std::string_view view() const { return text_ ? text_.get() : std::string_view(); }

private:
    struct release {
        void operator()(char* text) const { std::free(text); }
    };
    std::unique_ptr<char, release> text_;
};

// An owned array of value-initialised elements whose size is fixed when it is allocated.
template <class T> class heap_array {
public:
    heap_array() = default;
    heap_array(heap_array&& other) noexcept { swap(other); }
    heap_array& operator=(heap_array other) noexcept {
        swap(other);
        return *this;
    }
    ~heap_array() {
        std::destroy_n(items_, size_);
        std::free(items_);
    }

    // Keeps the old elements and returns false when memory is short.
    [[nodiscard]] bool allocate(std::size_t size) {
        heap_array fresh;
        fresh.items_ = static_cast<T*>(host.allocate(std::max<std::size_t>(size, 1) * sizeof(T)));
        if (!fresh.items_)
            return false;
        std::uninitialized_value_construct_n(fresh.items_, size);
        fresh.size_ = size;
        swap(fresh);
        return true;
    }

    T& operator[](std::size_t index) const { return items_[index]; }
    T* data() const { return items_; }
    std::size_t size() const { return size_; }

private:
    void swap(heap_array& other) {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
    }

    T* items_ = nullptr;
    std::size_t size_ = 0;
};
