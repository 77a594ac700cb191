#pragma once
// Moveable global memory, what the clipboard and OLE data hand over: made from bytes, read back
// within the size Windows says it has, never past it.

#include <windows.h>

#include <memory>
#include <optional>
#include <type_traits>

#include "text/text.h"

struct GlobalMemoryDeleter {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
// Freed unless handed over (to the clipboard, or a receiver of a drag) with release().
using OwnedGlobal = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalMemoryDeleter>;

// A copy of `bytes` (at least one byte long, as Windows cannot lock an empty block); null when
// the memory cannot be had.
OwnedGlobal global_copy_of(ByteView bytes);

// The block's bytes, as many as GlobalSize says it holds; nothing when it cannot be locked.
std::optional<ByteBlock> bytes_of_global(HGLOBAL memory);
