#pragma once

#include "core/TextEquality.h"

#include <QString>
#include <utility>

namespace vellumora {

// What the lookup panel shows. The results list is non-empty exactly in `results`, which may
// be suggestions for a query that matched nothing.
class Phase {
public:
    enum class Kind { idle, results, noMatch, databaseUnavailable };

    // Nothing looked up: the query is blank, or the model is new or was reset.
    Phase() = default;

    static Phase idle() { return {}; }
    static Phase results() { return Phase(Kind::results, {}); }
    // Results that are not matches but headwords spelled like `query`, which matched nothing.
    static Phase suggestions(QString query) { return Phase(Kind::results, std::move(query)); }
    static Phase noMatch() { return Phase(Kind::noMatch, {}); }
    // The dictionary cannot be used; `reason` is the store's text, shown verbatim.
    static Phase databaseUnavailable(QString reason)
    {
        return Phase(Kind::databaseUnavailable, std::move(reason));
    }

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // Empty except for `databaseUnavailable`.
    [[nodiscard]] const QString& reason() const noexcept
    {
        return m_kind == Kind::databaseUnavailable ? m_reason : empty();
    }
    // The query that suggestions stand for; empty except for suggestions.
    [[nodiscard]] const QString& suggestedFor() const noexcept
    {
        return m_kind == Kind::results ? m_reason : empty();
    }

    friend bool operator==(const Phase& left, const Phase& right)
    {
        return left.m_kind == right.m_kind && textsEqual(left.m_reason, right.m_reason);
    }

private:
    Phase(Kind kind, QString reason)
        : m_kind(kind)
        , m_reason(std::move(reason))
    {
    }

    static const QString& empty() noexcept
    {
        static const QString none;
        return none;
    }

    Kind m_kind = Kind::idle;
    // The reason of `databaseUnavailable`, or the query of suggestions.
    QString m_reason;
};

} // namespace vellumora
