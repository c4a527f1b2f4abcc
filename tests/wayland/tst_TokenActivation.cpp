#include "platform/wayland/TokenActivation.h"

#include <QTest>
#include <QWindow>
#include <memory>

using namespace vellumora;
using namespace vellumora::wayland;

namespace {

constexpr const char* tokenVariable = "XDG_ACTIVATION_TOKEN";

} // namespace

// The token of the user's action reaches the one activation it is for: it goes to the toolkit
// through the environment just then, and neither an earlier action's token nor one from the
// environment serves a later activation.
class TokenActivationTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void tokenServesOneActivation_data();
    void tokenServesOneActivation();

private:
    std::shared_ptr<PendingActivationToken> m_pending;
    std::unique_ptr<TokenLaunchFeedback> m_feedback;
    std::unique_ptr<TokenWindowActivation> m_activation;
    QWindow m_window;
    // What the toolkit found in the environment at each request to activate.
    QByteArrayList m_presented;
};

void TokenActivationTest::init()
{
    m_pending = std::make_shared<PendingActivationToken>();
    m_feedback = std::make_unique<TokenLaunchFeedback>(m_pending);
    m_presented.clear();
    m_activation = std::make_unique<TokenWindowActivation>(
        m_pending, [this](QWindow&) { m_presented.append(qgetenv(tokenVariable)); });
    qunsetenv(tokenVariable);
}

void TokenActivationTest::tokenServesOneActivation_data()
{
    QTest::addColumn<QByteArrayList>("tokens"); // of the actions, in order, before activating
    QTest::addColumn<QByteArray>("inherited");  // XDG_ACTIVATION_TOKEN before activating
    QTest::addColumn<QByteArray>("presented");  // what the toolkit gets to present

    QTest::newRow("token of the action")
        << QByteArrayList{"wayland-token-1"} << QByteArray() << QByteArray("wayland-token-1");
    QTest::newRow("later action without a token")
        << QByteArrayList{"wayland-token-1", {}} << QByteArray() << QByteArray();
    QTest::newRow("later action's token wins")
        << QByteArrayList{"wayland-token-1", "wayland-token-2"} << QByteArray()
        << QByteArray("wayland-token-2");
    QTest::newRow("token left in the environment")
        << QByteArrayList{{}} << QByteArray("stale-token") << QByteArray();
}

void TokenActivationTest::tokenServesOneActivation()
{
    QFETCH(QByteArrayList, tokens);
    QFETCH(QByteArray, inherited);
    QFETCH(QByteArray, presented);
    for (const QByteArray& token : tokens) {
        m_feedback->accept({{}, token});
    }
    if (!inherited.isEmpty()) {
        qputenv(tokenVariable, inherited);
    }

    m_activation->activate(m_window);
    QVERIFY(!qEnvironmentVariableIsSet(tokenVariable));
    // A second activation has nothing to present.
    m_activation->activate(m_window);

    QCOMPARE(m_presented, (QByteArrayList{presented, QByteArray()}));
    QVERIFY(!qEnvironmentVariableIsSet(tokenVariable));
}

QTEST_MAIN(TokenActivationTest)
#include "tst_TokenActivation.moc"
