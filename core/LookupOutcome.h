#pragma once

#include "core/LookupResult.h"
#include "core/TextEquality.h"

#include <QList>
#include <QString>

namespace vellumora {

// What a lookup reports beside its list.
class LookupOutcome {
public:
    enum class Kind { matched, noMatch, unavailable, suggestions };

    static LookupOutcome matched() { return LookupOutcome(Kind::matched, {}); }
    static LookupOutcome noMatch() { return LookupOutcome(Kind::noMatch, {}); }
    // Nothing matched `query` (as typed, trimmed); the list holds headwords spelled like it.
    static LookupOutcome suggestions(QString query)
    {
        return LookupOutcome(Kind::suggestions, std::move(query));
    }
    // The dictionary cannot be used, for the given reason.
    static LookupOutcome unavailable(QString reason)
    {
        return LookupOutcome(Kind::unavailable, std::move(reason));
    }

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // Why the dictionary is unavailable, or the query the suggestions are for; empty for the
    // other kinds.
    [[nodiscard]] const QString& reason() const noexcept { return m_reason; }

    friend bool operator==(const LookupOutcome& left, const LookupOutcome& right)
    {
        return left.m_kind == right.m_kind && textsEqual(left.m_reason, right.m_reason);
    }

private:
    LookupOutcome(Kind kind, QString reason)
        : m_kind(kind)
        , m_reason(std::move(reason))
    {
    }
    Kind m_kind;
    QString m_reason;
};

// The answer to one lookup: the results in order, and the outcome.
struct LookupReply {
    QList<LookupResult> results;
    LookupOutcome outcome = LookupOutcome::noMatch();

    friend bool operator==(const LookupReply&, const LookupReply&) = default;
};

} // namespace vellumora
