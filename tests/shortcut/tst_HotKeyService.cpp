/*
 * Drives HotKeyService against a fake platform that records registrations and lets a test grant,
 * refuse, delay or change them. A registration passes from the service to the platform, whose
 * answer comes back through an outcome handler, while later changes go to a separate change
 * handler. Presses travel the other way and are posted, so a trigger callback runs only once
 * test::runPostedWork() is called. Many tests use that gap to unregister, replace or destroy the
 * service while a press is still waiting. Each test gets a new platform and service from init().
 */
#include "hotkey/HotKeyError.h"
#include "shortcut/HotKeyService.h"
#include "tests/support/FakeHotKeyPlatform.h"
#include "tests/support/PostedWork.h"

#include <QTest>
#include <functional>
#include <memory>
#include <optional>

using namespace vellumora;
using test::FakeHotKeyPlatform;

namespace {

// The identity that the service's own registration carries; a press with it stands for the user
// pressing the bound keys.
constexpr HotKeyPlatform::HotKeyID ourPress{HotKeyService::signature, HotKeyService::instanceID};
constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};

// Registers `binding` with `service`, lets `platform` answer what it held back, and returns the
// refusal reported; nothing when the binding was registered or no outcome was reported.
std::optional<HotKeyError> refusalOf(HotKeyService& service, FakeHotKeyPlatform& platform,
                                     const HotKeyBinding& binding,
                                     HotKeyService::TriggerHandler onTrigger)
{
    // The outcome handler holds a reference to this local, so it must not run after the return.
    // Answering the held-back requests first settles the outcome in time, and later changes are
    // expected at the change handler instead.
    std::optional<HotKeyError> reported;
    service.registerBinding(
        binding, std::move(onTrigger),
        [&reported](const std::optional<HotKeyError>& refusal) { reported = refusal; });
    platform.answerPendingRequests();
    return reported;
}

} // namespace

class HotKeyServiceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pressOfRegisteredBindingRunsCallbackLaterOnce();
    void registeringAgainReplacesTheRegistration();
    void invalidBindingLeavesOldRegistrationWorking_data();
    void invalidBindingLeavesOldRegistrationWorking();
    void refusalLeavesServiceUnregistered_data();
    void refusalLeavesServiceUnregistered();
    void pressCarriesWhatTheDesktopGaveForActivation();
    void laterAnswerRegistersThen();
    void desktopsLaterChangesAreTold();
    void bindingAfterRefusalIsTold();
    void registeringAgainWithdrawsAnUnansweredRequest();
    void onlyTheFourModifierBitsReachThePlatform();
    void pressesAreMatchedByIdAlone_data();
    void pressesAreMatchedByIdAlone();
    void unregisterOnNewServiceDoesNothing();
    void pressPendingAtUnregisterRunsNothing();
    void pressPendingAtReRegistrationReachesTheNewCallback();
    void callbackMayRegisterAgain();
    void destroyingServiceReleasesAndDropsPendingPresses();

private:
    // Declared before the service, which works on a reference to it, so the service is also
    // destroyed first if cleanup() has not run.
    std::unique_ptr<FakeHotKeyPlatform> m_platform;
    std::unique_ptr<HotKeyService> m_service;
    // The test object is shared by all test functions, so init() sets the counters back to 0.
    int m_firstCalls = 0;
    int m_secondCalls = 0;
};

void HotKeyServiceTest::init()
{
    m_platform = std::make_unique<FakeHotKeyPlatform>();
    m_service = std::make_unique<HotKeyService>(*m_platform);
    m_firstCalls = 0;
    m_secondCalls = 0;
}

void HotKeyServiceTest::cleanup()
{
    // The service goes first because its destruction still releases its registration with the
    // platform.
    m_service.reset();
    m_platform.reset();
    // Empties the queue so that a press left waiting by one test cannot run during the next.
    test::runPostedWork();
}

void HotKeyServiceTest::pressOfRegisteredBindingRunsCallbackLaterOnce()
{
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });

    // The default binding is key code 49 with the option modifier, described as "Alt-Space" in
    // messages.
    const QList<FakeHotKeyPlatform::HotKey> expected{{49, optionKey, ourPress}};
    QCOMPARE(m_platform->registeredHotKeys(), expected);
    // The four letters are packed with the first in the highest byte: 0x56, 0x6C, 0x6D and 0x72
    // give 0x566C6D72.
    QCOMPARE(ourPress.signature, (std::uint32_t('V') << 24) | (std::uint32_t('l') << 16) |
                                     (std::uint32_t('m') << 8) | std::uint32_t('r'));
    QVERIFY(m_service->isRegistered());

    m_platform->press(ourPress);
    // The press has returned but its callback is only queued, so the count stays 0 until the
    // posted work runs.
    QCOMPARE(m_firstCalls, 0);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 1);
}

void HotKeyServiceTest::registeringAgainReplacesTheRegistration()
{
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_secondCalls; });

    // The same binding is asked for twice, so a service that did not release the first
    // registration would show two entries or two handlers here.
    QCOMPARE(m_platform->registeredHotKeys().size(), 1);
    QCOMPARE(m_platform->installedHandlerCount(), 1);
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 0);
    QCOMPARE(m_secondCalls, 1);
}

void HotKeyServiceTest::invalidBindingLeavesOldRegistrationWorking_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");

    QTest::newRow("no modifiers") << 49u << 0u;
    // Caps Lock is not one of the modifiers that count, so this row is refused just like the one
    // with no bits set.
    QTest::newRow("Caps Lock bit only") << 49u << alphaLock;
    // A key that is itself a modifier is refused even with a modifier bit set, so the check covers
    // the key code as well as the bits.
    QTest::newRow("Shift key as the key") << 56u << shiftKey;
    // Even with every accepted modifier bit set, key code 63 does not count as a regular key.
    QTest::newRow("Function key as the key") << 63u << modifierMask;
}

void HotKeyServiceTest::invalidBindingLeavesOldRegistrationWorking()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });

    // The platform has not been told to refuse anything, so this refusal is the service's own. It
    // has to come before the old registration is released, or the press below would find nothing.
    const std::optional<HotKeyError> error =
        refusalOf(*m_service, *m_platform, {keyCode, modifiers},
                  [this](const ActivationContext&) { ++m_secondCalls; });

    QVERIFY(error.has_value());
    QCOMPARE(error->kind(), HotKeyError::Kind::invalidModifiers);
    QCOMPARE(error->description(),
             "Hotkey binding must include at least one modifier key (Super, Alt, Ctrl, "
             "or Shift) together with a regular key. Bare function keys and modifier-only "
             "combinations are not valid hotkeys.");
    const QList<FakeHotKeyPlatform::HotKey> expected{{49, optionKey, ourPress}};
    QCOMPARE(m_platform->registeredHotKeys(), expected);
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 1);
    QCOMPARE(m_secondCalls, 0);
}

void HotKeyServiceTest::refusalLeavesServiceUnregistered_data()
{
    QTest::addColumn<qint32>("status");
    QTest::addColumn<bool>("answersLater");
    QTest::addColumn<bool>("everyCombination");
    QTest::addColumn<QString>("description");
    QTest::addColumn<HotKeyError::Kind>("kind");

    using Kind = HotKeyError::Kind;
    QTest::newRow("negative status")
        << -12 << false << false << "Ctrl-Shift-K was refused with status -12."
        << Kind::registrationFailed;
    QTest::newRow("X error code") << 10 << false << false
                                  << "Ctrl-Shift-K was refused with status 10."
                                  << Kind::registrationFailed;
    // The same refusal arriving only when pending requests are answered must end in the same state
    // as an immediate one.
    QTest::newRow("refused later, as a portal does")
        << 2 << true << false << "Ctrl-Shift-K was refused with status 2."
        << Kind::registrationFailed;
    // Refusing every combination changes the kind of the error but not the wording of its
    // description.
    QTest::newRow("desktop without global shortcuts")
        << 1 << true << true << "Ctrl-Shift-K was refused with status 1."
        << Kind::shortcutsUnavailable;
}

void HotKeyServiceTest::refusalLeavesServiceUnregistered()
{
    QFETCH(qint32, status);
    QFETCH(bool, answersLater);
    QFETCH(bool, everyCombination);
    QFETCH(QString, description);
    QFETCH(HotKeyError::Kind, kind);
    // Starts from a working registration, which a platform refusal does not bring back. An invalid
    // binding, by contrast, is turned down before the old registration is touched.
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });
    // Set after the first registration, which would otherwise be refused too.
    m_platform->setRefusalStatus(status);
    m_platform->setAnswersLater(answersLater);
    m_platform->setRefusesEveryCombination(everyCombination);

    const std::optional<HotKeyError> error =
        refusalOf(*m_service, *m_platform, controlShiftK,
                  [this](const ActivationContext&) { ++m_secondCalls; });

    QVERIFY(error.has_value());
    QCOMPARE(error->kind(), kind);
    QCOMPARE(error->status(), status);
    QCOMPARE(m_service->triggerDescription(), QString());
    QCOMPARE(error->description(), description);
    QVERIFY(!m_service->isRegistered());
    QVERIFY(m_platform->registeredHotKeys().isEmpty());
    QCOMPARE(m_platform->installedHandlerCount(), 0);
    // With no registration and no installed handler, this press must reach neither the old
    // callback nor the new one.
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 0);
    QCOMPARE(m_secondCalls, 0);
}

void HotKeyServiceTest::pressCarriesWhatTheDesktopGaveForActivation()
{
    QList<ActivationContext> told;
    m_service->registerBinding(
        HotKeyBinding::defaultBinding,
        [&told](const ActivationContext& activation) { told.append(activation); });
    // One press carries a token and no number, the other an empty token and 4242. A token left
    // over from the first would therefore show up in the second.
    const ActivationContext portalPress{ActivationContext::Source::shortcut, "portal-token-1",
                                        std::nullopt};
    const ActivationContext x11Press{ActivationContext::Source::shortcut, {}, 4242};

    // Both presses are made before any posted work runs, so each context has to be queued with its
    // own press; a single "latest" value would report the second one twice.
    m_platform->press(ourPress, portalPress);
    m_platform->press(ourPress, x11Press);
    test::runPostedWork();

    // Each press its own: nothing of the first one lingers for the second.
    QCOMPARE(told, (QList<ActivationContext>{portalPress, x11Press}));
}

void HotKeyServiceTest::desktopsLaterChangesAreTold()
{
    // An empty entry means that a binding is in force, while an entry with an error means that it
    // was lost.
    QList<std::optional<HotKeyError>> told;
    m_service->setChangeHandler(
        [&told](const std::optional<HotKeyError>& loss) { told.append(loss); });
    m_platform->setAnswersLater(true);
    m_platform->setRefusesEveryCombination(true);
    m_platform->setTrigger(QStringLiteral("Alt+Space"));
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });

    // Nothing in force yet: nothing to change.
    m_platform->changeOutcome(HotKeyPlatform::Bound{QStringLiteral("Ctrl+F8")});
    QVERIFY(told.isEmpty());
    QCOMPARE(m_service->triggerDescription(), QString());

    m_platform->answerPendingRequests();
    m_platform->changeOutcome(HotKeyPlatform::Bound{QStringLiteral("Ctrl+F9")});
    // One entry after an answer and a change: the answer to the request itself is not reported as
    // a change, only what follows it.
    QCOMPARE(told.size(), 1);
    QVERIFY(!told.constLast().has_value());
    QCOMPARE(m_service->triggerDescription(), QStringLiteral("Ctrl+F9"));

    // Taken away, then back: told why, and presses work again.
    m_platform->changeOutcome(m_platform->refusal(7));
    QCOMPARE(told.size(), 2);
    QVERIFY(told.constLast().has_value());
    // The platform was set above to refuse every combination, so the loss is of this kind and not
    // registrationFailed.
    QCOMPARE(told.constLast()->kind(), HotKeyError::Kind::shortcutsUnavailable);
    // The message names the binding that was asked for, not "Ctrl+F9", the trigger the desktop
    // last reported.
    QVERIFY(told.constLast()->description().startsWith(QStringLiteral("Alt-Space ")));
    QVERIFY(!m_service->isRegistered());
    QCOMPARE(m_service->triggerDescription(), QString());
    // No new registerBinding() call is made, so the service must have kept the binding and its
    // callback through the loss.
    m_platform->changeOutcome(HotKeyPlatform::Bound{QStringLiteral("Alt+Space")});
    QCOMPARE(told.size(), 3);
    QVERIFY(!told.constLast().has_value());
    QVERIFY(m_service->isRegistered());
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 1);

    m_service->unregister();
    // After unregister() a grant from the desktop must not revive the binding, so the count stays
    // at 3 and the description empty.
    m_platform->changeOutcome(HotKeyPlatform::Bound{QStringLiteral("Ctrl+F10")});
    QCOMPARE(told.size(), 3);
    QCOMPARE(m_service->triggerDescription(), QString());
}

void HotKeyServiceTest::bindingAfterRefusalIsTold()
{
    // A desktop that gave up waiting for its user, who then agreed after all.
    QList<std::optional<HotKeyError>> told;
    m_service->setChangeHandler(
        [&told](const std::optional<HotKeyError>& loss) { told.append(loss); });
    m_platform->setRefusalStatus(4);
    m_platform->setRefusesEveryCombination(true);
    // Answers are not delayed in this test, so the refusal comes back at once and the returned
    // optional holds an error.
    QVERIFY(refusalOf(*m_service, *m_platform, HotKeyBinding::defaultBinding,
                      [this](const ActivationContext&) { ++m_firstCalls; }));
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 0);

    // The grant arrives after the request was already settled as refused. It must therefore reach
    // the change handler, and the callback given with the refused request must still be there to
    // run.
    m_platform->changeOutcome(HotKeyPlatform::Bound{QStringLiteral("Alt+Space")});

    QCOMPARE(told.size(), 1);
    QVERIFY(!told.constFirst().has_value());
    QVERIFY(m_service->isRegistered());
    QCOMPARE(m_service->triggerDescription(), QStringLiteral("Alt+Space"));
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 1);
}

void HotKeyServiceTest::laterAnswerRegistersThen()
{
    m_platform->setAnswersLater(true);
    // Deliberately unlike the requested binding, so the description checked below can only come
    // from the platform's answer.
    m_platform->setTrigger(QStringLiteral("Ctrl+F12"));
    int outcomes = 0;
    std::optional<HotKeyError> refusal;
    m_service->registerBinding(
        HotKeyBinding::defaultBinding, [this](const ActivationContext&) { ++m_firstCalls; },
        [&](const std::optional<HotKeyError>& reported) {
            ++outcomes;
            refusal = reported;
        });
    // While the request is unanswered the caller has heard nothing and the service does not count
    // as registered.
    QCOMPARE(outcomes, 0);
    QVERIFY(!m_service->isRegistered());

    m_platform->answerPendingRequests();

    // The answer is reported exactly once, and an empty error stands for success.
    QCOMPARE(outcomes, 1);
    QVERIFY(!refusal);
    QVERIFY(m_service->isRegistered());
    QCOMPARE(m_service->triggerDescription(), QStringLiteral("Ctrl+F12"));
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_firstCalls, 1);
}

void HotKeyServiceTest::registeringAgainWithdrawsAnUnansweredRequest()
{
    m_platform->setAnswersLater(true);
    int firstOutcomes = 0;
    int secondOutcomes = 0;
    m_service->registerBinding(
        HotKeyBinding::defaultBinding, [this](const ActivationContext&) { ++m_firstCalls; },
        [&](const std::optional<HotKeyError>&) { ++firstOutcomes; });
    m_service->registerBinding(
        controlShiftK, [this](const ActivationContext&) { ++m_secondCalls; },
        [&](const std::optional<HotKeyError>&) { ++secondOutcomes; });
    // One request and not two: the second registration withdrew the first before making its own.
    QCOMPARE(m_platform->pendingRequestCount(), 1);

    m_platform->answerPendingRequests();

    // The withdrawn request gets no outcome at all, not even a refusal, so a caller must not wait
    // for one after registering again.
    QCOMPARE(firstOutcomes, 0);
    QCOMPARE(secondOutcomes, 1);
    const QList<FakeHotKeyPlatform::HotKey> expected{{40, controlKey | shiftKey, ourPress}};
    QCOMPARE(m_platform->registeredHotKeys(), expected);
}

void HotKeyServiceTest::onlyTheFourModifierBitsReachThePlatform()
{
    // The option bit makes this binding valid; the Caps Lock bit and 0x10000 are dropped without
    // an error, so the platform sees the option bit alone.
    m_service->registerBinding({49, optionKey | alphaLock | 0x10000u},
                               [](const ActivationContext&) {});

    const QList<FakeHotKeyPlatform::HotKey> expected{{49, optionKey, ourPress}};
    QCOMPARE(m_platform->registeredHotKeys(), expected);
}

void HotKeyServiceTest::pressesAreMatchedByIdAlone_data()
{
    QTest::addColumn<quint32>("signature");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<int>("calls");

    QTest::newRow("our signature and id") << HotKeyService::signature << 1u << 1;
    // The signature is not compared, so a foreign one with id 1 still runs the callback.
    QTest::newRow("other signature, our id") << 0u << 1u << 1;
    // An id of 0 matches no registration, so a press whose id could not be read is ignored.
    QTest::newRow("id 0, as after a failed read") << HotKeyService::signature << 0u << 0;
    QTest::newRow("id 2") << HotKeyService::signature << 2u << 0;
}

void HotKeyServiceTest::pressesAreMatchedByIdAlone()
{
    QFETCH(quint32, signature);
    QFETCH(quint32, id);
    QFETCH(int, calls);
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });

    m_platform->press({signature, id});
    test::runPostedWork();

    QCOMPARE(m_firstCalls, calls);
}

void HotKeyServiceTest::unregisterOnNewServiceDoesNothing()
{
    // Nothing has been registered yet, so this checks that releasing is harmless without a
    // registration.
    m_service->unregister();

    QVERIFY(!m_service->isRegistered());
    QCOMPARE(m_platform->installedHandlerCount(), 0);
}

void HotKeyServiceTest::pressPendingAtUnregisterRunsNothing()
{
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });
    // This press is queued while the binding is in force, and the one after unregister() comes too
    // late. Neither may run the callback, so the service has to cancel waiting presses as well as
    // new ones.
    m_platform->press(ourPress);

    m_service->unregister();
    m_platform->press(ourPress);
    test::runPostedWork();

    QCOMPARE(m_firstCalls, 0);
    QVERIFY(m_platform->registeredHotKeys().isEmpty());
    QCOMPARE(m_platform->installedHandlerCount(), 0);
}

void HotKeyServiceTest::pressPendingAtReRegistrationReachesTheNewCallback()
{
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });
    // Queued under the first registration. The callback is chosen when the posted work runs, not
    // when the key is pressed, so this press ends up at the second one.
    m_platform->press(ourPress);

    m_service->registerBinding(controlShiftK,
                               [this](const ActivationContext&) { ++m_secondCalls; });
    test::runPostedWork();

    QCOMPARE(m_firstCalls, 0);
    QCOMPARE(m_secondCalls, 1);
}

void HotKeyServiceTest::callbackMayRegisterAgain()
{
    // The callback replaces itself and then still uses what it holds.
    const auto label = std::make_shared<QString>(QStringLiteral("first"));
    QString ranLast;
    m_service->registerBinding(
        HotKeyBinding::defaultBinding, [this, label, &ranLast](const ActivationContext&) {
            m_service->registerBinding(controlShiftK,
                                       [this](const ActivationContext&) { ++m_secondCalls; });
            ranLast = *label;
        });

    m_platform->press(ourPress);
    test::runPostedWork();
    // The first press replaced the callback, so this second one has to reach the replacement,
    // which is why its count is 1 and not 2.
    m_platform->press(ourPress);
    test::runPostedWork();

    QCOMPARE(ranLast, "first");
    QCOMPARE(m_secondCalls, 1);
    const QList<FakeHotKeyPlatform::HotKey> expected{{40, controlKey | shiftKey, ourPress}};
    QCOMPARE(m_platform->registeredHotKeys(), expected);
}

void HotKeyServiceTest::destroyingServiceReleasesAndDropsPendingPresses()
{
    m_service->registerBinding(HotKeyBinding::defaultBinding,
                               [this](const ActivationContext&) { ++m_firstCalls; });
    m_platform->press(ourPress);

    // Destroys the service while a press is queued. The posted work must not reach the dead
    // object, and the registration and handler must be released without an explicit unregister().
    // The later reset in cleanup() then finds an empty pointer.
    m_service.reset();
    test::runPostedWork();

    QCOMPARE(m_firstCalls, 0);
    QVERIFY(m_platform->registeredHotKeys().isEmpty());
    QCOMPARE(m_platform->installedHandlerCount(), 0);
}

// Starts a QCoreApplication without a GUI; the fake platform stands in for the desktop, so no
// display or real hotkey is involved.
QTEST_GUILESS_MAIN(HotKeyServiceTest)

#include "tst_HotKeyService.moc"
