/*
 * Climbs parent by parent until the parent is the root: for a client directly inside a top-level
 * frame, the first pass moves to the frame and the second returns it.
 */
#include "platform/x11/X11WindowTree.h"

#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11Memory.h"

#include <X11/Xlib.h>
#include <memory>

namespace vellumora::x11 {

std::optional<unsigned long> rootChildOf(Display* display, unsigned long window)
{
    ErrorTrap trap(display);
    Window current = window;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int childCount = 0;
        const Status queried = XQueryTree(display, current, &root, &parent, &children, &childCount);
        const XOwned<Window> ownedChildren(children);
        // The root's parent is None, so without the second test the climb would go on to query
        // None.
        if (queried == 0 || current == root) {
            return std::nullopt;
        }
        if (parent == root) {
            return current;
        }
        current = parent;
    }
}

} // namespace vellumora::x11
