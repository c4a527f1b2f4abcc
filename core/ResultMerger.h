#pragma once

#include "core/LookupOutcome.h"
#include "core/SQLiteDatabase.h"
#include "core/WrittenForm.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace vellumora {

// Gathers the results of one lookup: appends rows in the order they come, the first row of a
// language and headword winning, up to a limit.
class ResultMerger {
public:
    explicit ResultMerger(int limit);

    [[nodiscard]] qsizetype count() const noexcept { return m_results.size(); }
    [[nodiscard]] bool isFull() const noexcept { return m_results.size() >= m_limit; }

    // Returns where the rows that were appended now stand. Rows that `accepts` refuses are
    // skipped as if they had not come.
    QList<qsizetype> merge(const std::vector<SQLiteDatabase::Row>& rows,
                           const std::function<bool(const SQLiteDatabase::Row&)>& accepts = {});

    [[nodiscard]] LookupResult& operator[](qsizetype index) { return m_results[index]; }

    // Puts the results from `first` up to `last` in the order the query's writing asks for.
    void regroup(qsizetype first, qsizetype last, const WrittenForm& writtenForm,
                 WrittenForm::Comparison comparison);

    // Puts `results` that the list does not hold yet at `position`, in order, while it has room.
    void insert(qsizetype position, const QList<LookupResult>& results);

    QList<LookupResult> results() &&;
    // The results, `matched`, or none and `noMatch`.
    LookupReply reply() &&;

    // A headword in a language, compared as users compare text.
    struct SeenKey {
        QString lang;
        QString headword;

        SeenKey(const QString& rawLang, const QString& rowHeadword);
        friend bool operator==(const SeenKey&, const SeenKey&) = default;
    };

private:
    int m_limit;
    QList<LookupResult> m_results;
    QSet<SeenKey> m_seen;
};

size_t qHash(const ResultMerger::SeenKey& key, size_t seed = 0) noexcept;

} // namespace vellumora
