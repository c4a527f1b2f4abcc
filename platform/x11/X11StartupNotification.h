#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

struct _XDisplay;

namespace vellumora::x11 {

// The X server time of the user's action that made a launcher start us, which launchers write
// into the startup id as "_TIME<decimal>"; empty when the id carries none.
[[nodiscard]] std::optional<unsigned long> startupTime(QByteArrayView startupId);

// The message that ends the launcher's startup feedback (the busy pointer, the entry in its
// list of starting applications) for `startupId`: "remove: ID=" and the id, quoted where it
// needs it.
[[nodiscard]] QByteArray startupCompleteMessage(QByteArrayView startupId);

// Tells the launcher that the start with `startupId` is complete. A start that shows no window
// (ours shows the panel only on demand) would otherwise keep the feedback going until the
// launcher gives up.
void completeStartup(_XDisplay* display, QByteArrayView startupId);

} // namespace vellumora::x11
