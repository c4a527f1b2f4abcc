#include "platform/wayland/TokenActivation.h"

#include <QTest>
#include <QWindow>
#include <memory>

using namespace vellumora;
using namespace vellumora::wayland;

namespace {

constexpr const char* tokenVariable = "XDG_ACTIVATION_TOKEN";

} // namespace

// The token of the user's action reaches the activation it comes with: it goes to the toolkit
// through the environment just then, and neither an earlier action's token nor one from the
// environment serves a later activation.
class TokenActivationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tokenServesItsOwnActivation_data();
    void tokenServesItsOwnActivation();
    void activationWaitsForExposure_data();
    void activationWaitsForExposure();

private:
    std::unique_ptr<TokenWindowActivation> m_activation;
    QWindow m_window;
    // What the toolkit found in the environment at each request to activate.
    QByteArrayList m_presented;
};

void TokenActivationTest::initTestCase()
{
    // Shown and exposed, as the compositor has configured it.
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TokenActivationTest::init()
{
    m_presented.clear();
    m_activation = std::make_unique<TokenWindowActivation>(
        [this](QWindow&) { m_presented.append(qgetenv(tokenVariable)); });
    qunsetenv(tokenVariable);
}

void TokenActivationTest::tokenServesItsOwnActivation_data()
{
    QTest::addColumn<QByteArrayList>("tokens");    // of the actions, activated in order
    QTest::addColumn<QByteArray>("inherited");     // XDG_ACTIVATION_TOKEN before the first
    QTest::addColumn<QByteArrayList>("presented"); // what the toolkit gets to present for each

    QTest::newRow("token of the action")
        << QByteArrayList{"wayland-token-1"} << QByteArray() << QByteArrayList{"wayland-token-1"};
    QTest::newRow("later action without a token")
        << QByteArrayList{"wayland-token-1", {}} << QByteArray()
        << QByteArrayList{"wayland-token-1", {}};
    QTest::newRow("each action its own token")
        << QByteArrayList{"wayland-token-1", "wayland-token-2"} << QByteArray()
        << QByteArrayList{"wayland-token-1", "wayland-token-2"};
    QTest::newRow("token left in the environment")
        << QByteArrayList{{}} << QByteArray("stale-token") << QByteArrayList{{}};
    QTest::newRow("action's token over the environment's")
        << QByteArrayList{"wayland-token-1"} << QByteArray("stale-token")
        << QByteArrayList{"wayland-token-1"};
}

void TokenActivationTest::tokenServesItsOwnActivation()
{
    QFETCH(QByteArrayList, tokens);
    QFETCH(QByteArray, inherited);
    QFETCH(QByteArrayList, presented);
    if (!inherited.isEmpty()) {
        qputenv(tokenVariable, inherited);
    }

    for (const QByteArray& token : tokens) {
        m_activation->activate(m_window,
                               {ActivationContext::Source::shortcut, token, std::nullopt});
        QVERIFY(!qEnvironmentVariableIsSet(tokenVariable));
    }

    QCOMPARE(m_presented, presented);
}

void TokenActivationTest::activationWaitsForExposure_data()
{
    QTest::addColumn<QByteArrayList>("tokens"); // of the actions, before the window is exposed
    QTest::addColumn<QByteArrayList>("presented");

    QTest::newRow("token") << QByteArrayList{"wayland-token-1"}
                           << QByteArrayList{"wayland-token-1"};
    QTest::newRow("no token") << QByteArrayList{{}} << QByteArrayList{{}};
    QTest::newRow("latest action only") << QByteArrayList{"wayland-token-1", "wayland-token-2"}
                                        << QByteArrayList{"wayland-token-2"};
}

void TokenActivationTest::activationWaitsForExposure()
{
    QFETCH(QByteArrayList, tokens);
    QFETCH(QByteArrayList, presented);
    QWindow shown;

    // Just shown: the compositor has not configured it yet.
    for (const QByteArray& token : tokens) {
        m_activation->activate(shown, {ActivationContext::Source::shortcut, token, std::nullopt});
    }
    QVERIFY(m_presented.isEmpty());
    QVERIFY(!qEnvironmentVariableIsSet(tokenVariable));

    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QTRY_COMPARE(m_presented, presented);
    QVERIFY(!qEnvironmentVariableIsSet(tokenVariable));
    // Once: a later exposure activates nothing.
    shown.hide();
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QTest::qWait(0);
    QCOMPARE(m_presented, presented);
}

QTEST_MAIN(TokenActivationTest)
#include "tst_TokenActivation.moc"
