#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

namespace vellumora {

// The text of one SQL statement with the values of its parameters, each bound by the name the
// text gives it ("?1", ":keys") when the statement runs. A value whose name the text does not
// use is left out, so that one set of values serves sibling statements; a parameter of the text
// that gets no value fails the statement rather than reading as NULL.
class Statement {
public:
    // A value as SQLite binds it: text as UTF-8 of its full length, a 32-bit or a 64-bit integer.
    using Value = std::variant<QString, int, qint64>;
    struct Parameter {
        QByteArray name;
        Value value;
    };

    // A statement whose text takes no parameters, or one that is given its values next.
    // Implicit: a statement text alone is a statement without parameters.
    Statement(QString sql);

    Statement& bindText(QByteArray name, QString text);
    Statement& bindInt(QByteArray name, int value);
    Statement& bindInt64(QByteArray name, qint64 value);

    [[nodiscard]] const QString& sql() const noexcept { return m_sql; }
    [[nodiscard]] const QList<Parameter>& parameters() const noexcept { return m_parameters; }

private:
    QString m_sql;
    QList<Parameter> m_parameters;
};

} // namespace vellumora
