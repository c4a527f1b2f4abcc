#include "lookup/SelectionLookup.h"

#include "lookup/LookupViewModel.h"
#include "lookup/SelectionRule.h"

#include <utility>

namespace vellumora {

SelectionLookup::SelectionLookup(LookupViewModel& model, std::unique_ptr<SelectionSource> source,
                                 SleepOperation sleep, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_source(std::move(source))
    , m_sleep(std::move(sleep))
{
    // Any other change of the query is the user's: typing, a reset that empties the panel, or a
    // text to look up from the command line, even the empty one the query already is.
    const auto queryTakenElsewhere = [this] {
        if (!m_isWriting) {
            stopWaiting();
        }
    };
    connect(&m_model, &LookupViewModel::queryChanged, this, queryTakenElsewhere);
    connect(&m_model, &LookupViewModel::queryReplaced, this, queryTakenElsewhere);
}

SelectionLookup::~SelectionLookup()
{
    stopWaiting();
}

void SelectionLookup::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        stopWaiting();
    }
}

void SelectionLookup::panelShown()
{
    stopWaiting();
    if (!m_enabled) {
        return;
    }
    m_watch = m_source->watch([this](const SelectedText& selection) { offered(selection); });
    m_bound = startTask([this](CancellationToken token) {
        return runBound(QPointer(this), arrivalBound, m_sleep, std::move(token));
    });
}

void SelectionLookup::panelHidden()
{
    stopWaiting();
}

Task SelectionLookup::runBound(QPointer<SelectionLookup> lookup, std::chrono::milliseconds bound,
                               SleepOperation sleep, CancellationToken token)
{
    const SleepResult waited = co_await sleepFor(std::move(sleep), bound, token);
    // A failed wait ends the waiting too: better no selection than one that comes late.
    if (waited.isCancelled() || lookup.isNull() || token.isCancelled()) {
        co_return;
    }
    lookup->stopWaiting();
}

void SelectionLookup::offered(const SelectedText& selection)
{
    if (!m_watch) {
        return;
    }
    const std::optional<QString> text =
        selectionToLookUp(selection.text, selection.isOurs, m_lastTaken);
    if (!text) {
        // Another may still come within the bound: the compositor's, after one of ours.
        return;
    }
    m_lastTaken = text;
    stopWaiting();
    m_isWriting = true;
    m_model.lookUpNow(*text);
    m_isWriting = false;
}

void SelectionLookup::stopWaiting()
{
    if (m_bound) {
        m_bound->cancel();
        m_bound.reset();
    }
    m_watch.reset();
}

} // namespace vellumora
