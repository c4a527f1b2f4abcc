#pragma once

#include <memory>

namespace vellumora::x11 {

// Frees, when it goes, what Xlib allocated and handed over: a property's data, a window's
// children.
struct XFreeDeleter {
    void operator()(void* data) const noexcept;
};

template <typename T>
using XOwned = std::unique_ptr<T, XFreeDeleter>;

} // namespace vellumora::x11
