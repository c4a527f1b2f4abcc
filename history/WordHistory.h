#pragma once

#include "core/LookupResult.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace vellumora {

// A word the user looked up or starred, as the word list shows and exports it.
struct WordListEntry {
    DictionaryLanguage lang = DictionaryLanguage::german;
    QString headword;
    // The first translations the panel showed when the word was last looked up or starred: the
    // back of its card.
    QList<QString> translations;
    // What the user typed when the word was last looked up; empty when it was only starred.
    QString lastQuery;
    // The first and the last lookup; invalid when the word was never looked up.
    QDateTime firstLookedUp;
    QDateTime lastLookedUp;
    int lookupCount = 0;
    bool starred = false;

    // The same identity as LookupResult::id() ("de/Haus").
    [[nodiscard]] QString id() const;
};

// A lookup the user acted on: the text as typed and the first result it found.
struct LookupRecord {
    QString query;
    LookupResult firstResult;
    QDateTime when;
};

// The user's lookups and word list, kept on this machine only. Called on the main thread; an
// implementation writes elsewhere and never delays its caller. Every call is safe while the
// history is unavailable: changes are dropped and reads answer an empty list.
class WordHistory : public QObject {
    Q_OBJECT

public:
    using EntriesCompletion = std::function<void(QList<WordListEntry>)>;

    using QObject::QObject;
    ~WordHistory() override = default;

    // Counts one lookup of the record's headword and keeps its query, time and translations.
    virtual void record(const LookupRecord& record) = 0;
    // Adds the result to the word list or takes it off; its translations are kept for the card.
    virtual void setStarred(const LookupResult& result, bool starred) = 0;
    // Whether the entry with this id (LookupResult::id()) is on the word list; answered from
    // memory, at once.
    [[nodiscard]] virtual bool isStarred(const QString& entryId) const = 0;
    // Takes a word off the history and the word list.
    virtual void remove(const QString& entryId) = 0;
    // Forgets every lookup; starred words stay on the word list, with no lookups counted.
    virtual void clearHistory() = 0;
    // The words looked up most recently, newest first, at most `limit`. The completion runs on
    // the main thread, after this call returns.
    virtual void recent(int limit, EntriesCompletion completion) = 0;
    // Every word looked up or starred, in no particular order; the completion as above.
    virtual void entries(EntriesCompletion completion) = 0;
    // Why the history cannot be kept, in words for the user; nothing while it can.
    [[nodiscard]] virtual std::optional<QString> unavailableReason() const = 0;
    // Something the user should read once, such as that a damaged history was moved aside and a
    // new one started; taking it clears it. Nothing when there is none.
    [[nodiscard]] virtual std::optional<QString> takeNotice() = 0;

signals:
    // A word was recorded, starred, unstarred or removed, or the history was cleared.
    void changed();
    // The history became unavailable (or available again); see unavailableReason().
    void availabilityChanged();
    // A notice is waiting; see takeNotice().
    void noticeRaised();
};

} // namespace vellumora
