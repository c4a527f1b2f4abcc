#pragma once

#include "platform/desktop/HotKeyPlatform.h"

#include <QList>
#include <map>
#include <memory>

namespace vellumora::test {

// A hot-key backend that the test drives: it records what is registered, refuses with a status
// the test chooses, answers at once or when the test says (as a desktop portal would), and
// presses hot keys on request.
class FakeHotKeyPlatform final : public HotKeyPlatform {
public:
    struct HotKey {
        std::uint32_t keyCode = 0;
        std::uint32_t modifiers = 0;
        HotKeyID id;

        friend bool operator==(const HotKey&, const HotKey&) = default;
    };

    FakeHotKeyPlatform();
    ~FakeHotKeyPlatform() override;

    [[nodiscard]] Registration installPressHandler(PressHandler handler) override;
    [[nodiscard]] Registration installOutcomeChangeHandler(OutcomeChangeHandler handler) override;
    // Refuses with the refusal status when it is not 0, binds otherwise; answers before
    // returning unless told to answer later.
    [[nodiscard]] Registration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                              HotKeyID id, OutcomeHandler onOutcome) override;

    // Its refusal with `status`: registrationFailed, or shortcutsUnavailable once it refuses
    // every combination; the reason is "was refused with status <status>".
    [[nodiscard]] HotKeyError refusal(Status status) const;

    // The status of the next registrations; 0 accepts them.
    void setRefusalStatus(Status status) noexcept;
    // The status of the next registrations of the key at `keyCode` with exactly `modifiers`, in
    // place of the one for every combination: as another application that holds it.
    void setRefusalStatusFor(std::uint32_t keyCode, std::uint32_t modifiers, Status status);
    // Makes its refusals refuse every combination, as a desktop without global shortcuts does.
    void setRefusesEveryCombination(bool every) noexcept;
    // The desktop's description of the trigger that the next bindings report.
    void setTrigger(const QString& trigger);
    // Whether the next registrations wait for answerPendingRequests() instead of being answered
    // at once.
    void setAnswersLater(bool later) noexcept;
    // Answers the requests still waiting and not withdrawn, in the order they were made.
    void answerPendingRequests();
    [[nodiscard]] int pendingRequestCount() const;

    // The hot keys registered now, in the order of registration.
    [[nodiscard]] QList<HotKey> registeredHotKeys() const;
    // Every hot key asked for since the platform was made, granted or not, in order.
    [[nodiscard]] QList<HotKey> requestedHotKeys() const;
    [[nodiscard]] int installedHandlerCount() const;

    // What the platform does when the user presses a hot key: the installed handlers receive a
    // press carrying `id` and `activation`, whether or not a hot key with that id is registered.
    void press(HotKeyID id, const ActivationContext& activation = {
                                ActivationContext::Source::shortcut, {}, std::nullopt}) const;
    // What a desktop portal does after its answer, when it leaves the bus (a status), binds
    // again or gets other keys from the user (Bound): the outcome-change handlers hear of it.
    void changeOutcome(const Outcome& outcome) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace vellumora::test
