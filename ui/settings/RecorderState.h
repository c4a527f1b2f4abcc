#pragma once

#include <QString>
#include <utility>

namespace vellumora::settings {

// Where the shortcut recorder stands: showing the stored shortcut, waiting for a key press, or
// refusing the last press with a message that says why. Compared by value.
struct RecorderState {
    enum class Kind { idle, recording, error };

    [[nodiscard]] static RecorderState idle() { return {Kind::idle, {}}; }
    [[nodiscard]] static RecorderState recording() { return {Kind::recording, {}}; }
    [[nodiscard]] static RecorderState error(QString message)
    {
        return {Kind::error, std::move(message)};
    }

    Kind kind = Kind::idle;
    // Empty unless `kind` is error.
    QString message;

    friend bool operator==(const RecorderState&, const RecorderState&) = default;
};

} // namespace vellumora::settings
