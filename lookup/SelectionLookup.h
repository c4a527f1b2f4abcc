#pragma once

#include "base/tasks/Sleep.h"
#include "base/tasks/Task.h"
#include "platform/desktop/SelectionSource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace vellumora {

class LookupViewModel;

// Looks up what the user selected in another application when the panel opens: a fresh
// selection (see selectionToLookUp) becomes the query at once. The selection is taken only if it
// arrives within `arrivalBound` of the showing and before the query changes by any other hand,
// so that it never replaces what the user typed; at most one per showing. Main thread only.
class SelectionLookup final : public QObject {
    Q_OBJECT

public:
    // Long enough for a compositor to offer the selection once the panel has the focus, and for
    // an X client to answer; short enough that no one has typed yet.
    static constexpr std::chrono::milliseconds arrivalBound{150};

    // `model` must outlive this. `sleep` measures the bound.
    SelectionLookup(LookupViewModel& model, std::unique_ptr<SelectionSource> source,
                    SleepOperation sleep, QObject* parent = nullptr);
    ~SelectionLookup() override;

    // On by default. Turning it off ends a wait under way.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const noexcept { return m_enabled; }

    // A hidden panel has just been shown: waits for the selection.
    void panelShown();
    // The panel has been hidden: a selection that arrives now is left alone.
    void panelHidden();

    // True while a selection that arrives would be taken.
    [[nodiscard]] bool isWaiting() const noexcept { return m_watch != nullptr; }

private:
    static Task runBound(QPointer<SelectionLookup> lookup, std::chrono::milliseconds bound,
                         SleepOperation sleep, CancellationToken token);

    void offered(const SelectedText& selection);
    void stopWaiting();

    LookupViewModel& m_model;
    const std::unique_ptr<SelectionSource> m_source;
    const SleepOperation m_sleep;
    bool m_enabled = true;
    // Set while this writes the query, which is no edit of the user's.
    bool m_isWriting = false;
    // The text taken the last time, so that the same selection is not taken again.
    std::optional<QString> m_lastTaken;
    std::optional<TaskHandle> m_bound;
    // Declared last so that it goes first, while the source still exists.
    std::unique_ptr<SelectionSource::Watch> m_watch;
};

} // namespace vellumora
