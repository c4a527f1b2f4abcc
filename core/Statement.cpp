/*
 * Keeps a statement's text and appends each named value in call order, returning the same object
 * so that calls chain; a repeated name is stored again rather than replaced.
 */
#include "core/Statement.h"

#include <utility>

namespace vellumora {

Statement::Statement(QString sql)
    : m_sql(std::move(sql))
{
}

Statement& Statement::bindText(QByteArray name, QString text)
{
    m_parameters.append({std::move(name), std::move(text)});
    return *this;
}

Statement& Statement::bindInt(QByteArray name, int value)
{
    m_parameters.append({std::move(name), value});
    return *this;
}

Statement& Statement::bindInt64(QByteArray name, qint64 value)
{
    m_parameters.append({std::move(name), value});
    return *this;
}

} // namespace vellumora
