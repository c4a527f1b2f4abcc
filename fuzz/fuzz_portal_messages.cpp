// The portal's message decoders, fed D-Bus values of any type and shape in place of the expected
// ones. A QDBusArgument can only be built for reading by a bus, so containers come already read
// into Qt's types, as QtDBus hands over those it knows; the QDBusArgument forms are left to the
// fake portal of the client's tests. (One built for writing is no input QtDBus ever hands over,
// and QtDBus itself leaks when one is read.)

#include "fuzz/FuzzInput.h"
#include "platform/wayland/PortalMessages.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUrl>
#include <array>

using namespace vellumora::wayland;
using vellumora::fuzz::FuzzInput;

namespace {

const QString shortcutId = QStringLiteral("toggle-panel");

// The words the decoders look for, so that the fuzzer reaches past the first check without
// having to guess them.
QString word(FuzzInput& input)
{
    static const std::array<QString, 10> words{
        QStringLiteral("session_handle"),
        QStringLiteral("shortcuts"),
        QStringLiteral("activation_token"),
        QStringLiteral("trigger_description"),
        QStringLiteral("description"),
        shortcutId,
        QStringLiteral("/org/freedesktop/portal/desktop/session/1_7/vellumora"),
        QStringLiteral("/"),
        QStringLiteral("/org/freedesktop/portal/desktop/request/1_7/t"),
        QString(),
    };
    const uint8_t choice = input.byte();
    if (choice < 2 * words.size()) {
        return words.at(choice % words.size());
    }
    return input.text();
}

QVariant value(FuzzInput& input, int depth);

QVariantMap map(FuzzInput& input, int depth)
{
    QVariantMap result;
    for (int count = input.byte() % 5; count > 0; --count) {
        const QString key = word(input);
        result.insert(key, value(input, depth + 1));
    }
    return result;
}

QList<PortalShortcut> shortcuts(FuzzInput& input, int depth)
{
    QList<PortalShortcut> result;
    for (int count = input.byte() % 4; count > 0; --count) {
        QString id = word(input);
        result.append({std::move(id), map(input, depth + 1)});
    }
    return result;
}

QVariantList list(FuzzInput& input, int depth)
{
    QVariantList result;
    for (int count = input.byte() % 6; count > 0; --count) {
        result.append(value(input, depth + 1));
    }
    return result;
}

QVariant value(FuzzInput& input, int depth)
{
    // Nested containers end at a small depth, as the inputs do.
    const uint8_t kind = depth > 4 ? input.byte() % 8 : input.byte() % 13;
    switch (kind) {
    case 0: return input.number<uint>();
    case 1: return input.number<int>();
    case 2: return input.number<quint64>();
    case 3: return word(input);
    case 4: {
        // QtDBus hands over only valid paths; an invalid one would be constructed empty.
        const QDBusObjectPath path(word(input));
        return QVariant::fromValue(path.path().isEmpty() ? QDBusObjectPath(QStringLiteral("/"))
                                                         : path);
    }
    case 5: return input.byte() != 0;
    case 6: return input.bytes();
    case 7: return QVariant();
    case 8: return map(input, depth);
    case 9: return list(input, depth);
    case 10: return QVariant::fromValue(shortcuts(input, depth));
    case 11: return QVariant::fromValue(QDBusVariant(value(input, depth + 1)));
    default: return QUrl(word(input));
    }
}

template <typename Value>
void checkRefusal(const PortalDecoded<Value>& decoded)
{
    if (const auto* refusal = std::get_if<PortalRefusal>(&decoded)) {
        // The log says why, always.
        FUZZ_CHECK(!refusal->reason.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    registerPortalShortcutTypes();
    // Invalid object paths make QtDBus warn; the run's output is for findings.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const QVariantList arguments = list(input, 0);
    const QVariantMap results = map(input, 0);

    (void)signatureOf(arguments);
    for (const QVariant& argument : arguments) {
        (void)readVardict(argument);
        (void)readPortalShortcuts(argument);
    }
    checkRefusal(decodeRequestHandle(arguments));
    checkRefusal(decodeResponse(arguments));
    checkRefusal(decodeActivated(arguments));
    checkRefusal(decodeShortcutsChanged(arguments));
    (void)decodeKdeActionHasKeys(arguments, shortcutId);

    const PortalDecoded<QString> session = decodeSessionHandle(results);
    checkRefusal(session);
    if (const auto* path = std::get_if<QString>(&session)) {
        // Only a valid object path is taken for the session.
        FUZZ_CHECK(path->startsWith(QLatin1Char('/')));
    }
    const PortalDecoded<BoundShortcut> bound = decodeBindResults(results, shortcutId);
    checkRefusal(bound);
    if (const auto* shortcut = std::get_if<BoundShortcut>(&bound)) {
        FUZZ_CHECK(shortcut->triggerDescription.has_value() == shortcut->unknownBecause.isEmpty());
    }
    return 0;
}
