#pragma once

#include <vector>

struct _XDisplay;

namespace vellumora::x11 {

// The 32-bit items of `window`'s `property` of `type`; empty when it is absent or of another
// type or format.
[[nodiscard]] std::vector<unsigned long> windowProperty(_XDisplay* display, unsigned long window,
                                                        unsigned long property, unsigned long type);

// Whether the running window manager lists `atom` among the hints it supports (_NET_SUPPORTED).
[[nodiscard]] bool windowManagerSupports(_XDisplay* display, unsigned long atom);

} // namespace vellumora::x11
