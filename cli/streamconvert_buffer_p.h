// SPDX-License-Identifier: GPL-3.0-or-later
// Page-aligned buffers that the stream reuses from chunk to chunk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace lumaret::cliio::detail {

// read() into page-aligned, reused blocks is several times faster than into fresh or merely
// 16-byte-aligned memory, so every buffer here is page-aligned and kept between chunks.
constexpr std::size_t kPage = 4096;
// A buffer grown past this by a long line is given back after use.
constexpr std::size_t kKeepCapacity = 4u << 20;

constexpr std::size_t RoundUpToPage(std::size_t n) noexcept {
    return (n + kPage - 1) & ~(kPage - 1);
}

/// A growable page-aligned buffer of trivial elements; growth keeps a prefix, nothing is zeroed.
/// A large buffer is mapped on its own and grows by mremap(), which moves pages instead of
/// copying them: a long line then never needs its old and its new buffer at once.
template <typename T> class AlignedBuffer {
  public:
    AlignedBuffer() = default;
    AlignedBuffer(const AlignedBuffer &) = delete;
    AlignedBuffer &operator=(const AlignedBuffer &) = delete;
    ~AlignedBuffer() { Release(); }

    T *Data() noexcept { return data_; }
    const T *Data() const noexcept { return data_; }
    [[nodiscard]] std::size_t Capacity() const noexcept { return capacity_; }

    /// Makes room for `count` elements, keeping the first `keep`.
    void Reserve(std::size_t count, std::size_t keep) {
        if (count <= capacity_)
            return;
        const std::size_t grown = std::max(count, capacity_ + capacity_ / 2);
        const std::size_t bytes = RoundUpToPage(grown * sizeof(T));
        if (bytes >= kMapped) {
            void *fresh = mapped_ ? mremap(data_, capacity_ * sizeof(T), bytes, MREMAP_MAYMOVE)
                                  : mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (fresh == MAP_FAILED)
                throw std::bad_alloc();
            if (!mapped_) {
                if (keep > 0)
                    std::memcpy(fresh, data_, keep * sizeof(T));
                std::free(data_);
            }
            data_ = static_cast<T *>(fresh);
            mapped_ = true;
        } else {
            T *fresh = static_cast<T *>(std::aligned_alloc(kPage, bytes));
            if (fresh == nullptr)
                throw std::bad_alloc();
            if (keep > 0)
                std::memcpy(fresh, data_, keep * sizeof(T));
            std::free(data_);
            data_ = fresh;
        }
        capacity_ = bytes / sizeof(T);
    }

    /// Gives the memory back if a long line made it large.
    void Trim() noexcept {
        if (capacity_ * sizeof(T) > kKeepCapacity)
            Release();
    }

  private:
    // Buffers from this size on are mapped. Smaller ones come from the allocator, whose arenas
    // (one for each thread) would otherwise keep the freed buffers of every thread: memory
    // would grow with the number of threads instead of staying within the run's budget.
    static constexpr std::size_t kMapped = 1u << 20;

    void Release() noexcept {
        if (mapped_)
            munmap(data_, capacity_ * sizeof(T));
        else
            std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        mapped_ = false;
    }

    T *data_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

} // namespace lumaret::cliio::detail
