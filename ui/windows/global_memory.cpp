#include "ui/windows/global_memory.h"

#include <algorithm>

namespace {

// A global block locked for a scope.
class Locked {
  public:
    explicit Locked(HGLOBAL memory) : memory_(memory), bytes_(GlobalLock(memory)) {}
    ~Locked() {
        if (bytes_ != nullptr) {
            GlobalUnlock(memory_);
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    std::uint8_t* bytes() const { return static_cast<std::uint8_t*>(bytes_); }

  private:
    HGLOBAL memory_;
    void* bytes_;
};

}  // namespace

OwnedGlobal global_copy_of(ByteView bytes) {
    OwnedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, std::max<std::size_t>(bytes.size(), 1)));
    if (memory == nullptr) {
        return nullptr;
    }
    const Locked locked(memory.get());
    if (locked.bytes() == nullptr) {
        return nullptr;
    }
    std::copy(bytes.begin(), bytes.end(), locked.bytes());
    return memory;
}

std::optional<ByteBlock> bytes_of_global(HGLOBAL memory) {
    if (memory == nullptr) {
        return std::nullopt;
    }
    const std::size_t size = GlobalSize(memory);
    const Locked locked(memory);
    if (locked.bytes() == nullptr) {
        return std::nullopt;
    }
    return ByteBlock(locked.bytes(), locked.bytes() + size);
}
