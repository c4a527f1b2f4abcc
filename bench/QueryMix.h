#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vellumora::bench {

// A kind of query a user types, with the queries that stand for it.
struct QueryClass {
    QString name;
    QStringList queries;
};

// The fixed mix every run measures, so that runs compare.
const std::vector<QueryClass>& queryMix();

} // namespace vellumora::bench
