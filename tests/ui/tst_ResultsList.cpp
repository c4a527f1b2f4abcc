/*
 * Checks how the results list lays out its rows, what a click copies, how a copy is confirmed and
 * how selection and hover are marked. A fixture fills the list by running a search on a harnessed
 * model; tests then read a row's layout, click inside a rectangle taken from it, and compare the
 * pasteboard, the model and a newly read layout. The layouts they keep are snapshots, so they read
 * them again after a change. Confirmations end by the harness clock, which the tests advance
 * themselves.
 */
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "ui/panel/ResultsList.h"
#include "ui/panel/ResultsModel.h"

#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

using namespace vellumora;
using namespace vellumora::panel;
using namespace std::chrono_literals;
using test::englishResult;
using test::germanResult;
using test::LookupModelHarness;
using test::matchedReply;

namespace {

// Two samples with two and three translations, so that their rows differ in height: 68 and 85
// pixels.
const LookupResult house = englishResult(QStringLiteral("house"), {"Haus", "Gebäude"});
const LookupResult haus = germanResult(QStringLiteral("Haus"), {"house", "home", "building"});

// A results list as wide as the panel and as tall as its content area at most, showing the
// results of a harnessed model.
struct ListFixture {
    // The default of 363 is what a panel at its 420-pixel cap has left below the 56-pixel search
    // row and one further pixel. The list is shown before the search, so the results arrive in a
    // visible list.
    explicit ListFixture(const QList<LookupResult>& results, int height = 363)
        : list(harness.model)
    {
        list.resize(480, height);
        list.show();
        harness.search(QStringLiteral("house"), matchedReply(results));
    }

    [[nodiscard]] ResultRow row(int index) const { return list.resultsModel().row(index); }

    void click(QPointF point)
    {
        // Sent to the viewport because the points come from row layouts, whose rectangles are in
        // viewport coordinates.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point.toPoint());
    }

    // Ends the scroll animation at once, where it was heading.
    void finishScrolling()
    {
        // Needs the list to have a QVariantAnimation among its children. Setting its time to the
        // full duration applies the end value within the call, so no test has to wait.
        auto* const animation = list.findChild<QVariantAnimation*>();
        animation->setCurrentTime(animation->duration());
    }

    // How far the middle of the selected row lies from the middle of the list.
    [[nodiscard]] qreal selectionOffCentre() const
    {
        const int selected = static_cast<int>(harness.model.selectedIndex());
        // Positive when the row is below the middle. The layout moves with the scroll position, so
        // the result comes close to zero once the row is centred.
        return list.rowLayout(selected).card.center().y() - list.viewport()->height() / 2.0;
    }

    // Declared before the list, which is built on its model and must be destroyed first.
    LookupModelHarness harness;
    ResultsList list;
};

} // namespace

class ResultsListTest : public QObject {
    Q_OBJECT

private slots:
    void rowShowsHeadwordLabelActionAndTranslations();
    void annotationsStandBesideTheWords_data();
    void annotationsStandBesideTheWords();
    void rowsHaveFixedHeights();
    void sameHeadwordInBothLanguages();
    void longHeadwordEndsInAnEllipsis();
    void clickOnTranslationCopiesIt();
    void clickOnCopyCopiesTheEntry();
    void clickOnEmptyPartDoesNothing();
    void confirmationEnds();
    void returnMarksTheFirstTranslation();
    void selectionAndHoverFills();
    void selectionScrollsToTheCentre();
};

void ResultsListTest::rowShowsHeadwordLabelActionAndTranslations()
{
    ListFixture fixture({house});

    const ResultRowLayout layout = fixture.list.rowLayout(0);

    QCOMPARE(layout.headword, QStringLiteral("house"));
    QCOMPARE(layout.label, QStringLiteral("English to German"));
    QCOMPARE(layout.action, QStringLiteral("Copy"));
    QCOMPARE(layout.translations.size(), 2);
    QCOMPARE(layout.translations[0].text, QStringLiteral("Haus"));
    QCOMPARE(layout.translations[1].text, QStringLiteral("Gebäude"));
    QVERIFY(!layout.translations[0].showsCopied && !layout.translations[1].showsCopied);
    // The action sits at the right edge of the row, on the headword's line.
    QCOMPARE(layout.actionRect.right(), layout.card.right() - 12);
    // The rectangles of the action and of the first translation may overlap by less than 2 pixels.
    QVERIFY(layout.actionRect.bottom() < layout.translations[0].textRect.top() + 2);
}

void ResultsListTest::annotationsStandBesideTheWords_data()
{
    QTest::addColumn<LookupResult>("result");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("expectedSpans");
    QTest::addColumn<QList<bool>>("expectedAnnotations");
    QTest::addColumn<QString>("expectedCopy");

    // The {n} marker becomes the article "das" before the noun. The article is shown as an
    // annotation, and the copied text is "Haus" without it.
    QTest::newRow("German noun with its article")
        << englishResult(QStringLiteral("house"), {"Haus {n}"}) << u"das Haus"_qs
        << QStringList{u"das"_qs, u" Haus"_qs} << QList<bool>{true, false} << u"Haus"_qs;
    // A span after the first starts with the space that separates it, so joining "etw.", "
    // schreiben" and " {vt}" gives back the whole line. Only the middle one is copied, without its
    // space.
    QTest::newRow("German verb with its object and class")
        << englishResult(QStringLiteral("write"), {"etw. schreiben {vt}"})
        << u"etw. schreiben {vt}"_qs << QStringList{u"etw."_qs, u" schreiben"_qs, u" {vt}"_qs}
        << QList<bool>{true, false, true} << u"schreiben"_qs;
    // The two neighbouring annotations form one span, not two.
    QTest::newRow("English verb with its objects")
        << germanResult(QStringLiteral("geben"), {"to give sth. (to sb.)"})
        << u"to give sth. (to sb.)"_qs << QStringList{u"to give"_qs, u" sth. (to sb.)"_qs}
        << QList<bool>{false, true} << u"to give"_qs;
}

void ResultsListTest::annotationsStandBesideTheWords()
{
    QFETCH(LookupResult, result);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, expectedSpans);
    QFETCH(QList<bool>, expectedAnnotations);
    QFETCH(QString, expectedCopy);
    ListFixture fixture({result});

    const TranslationLine line = fixture.list.rowLayout(0).translations[0];
    QCOMPARE(line.text, expectedText);
    QStringList spans;
    QList<bool> annotations;
    for (const TranslationSpan& span : line.spans) {
        spans.append(span.text);
        annotations.append(span.isAnnotation);
        // A span is drawn within its line, so its centre must fall inside the rectangle that
        // reacts to clicks.
        QVERIFY(line.textRect.contains(span.rect.center()));
    }
    QCOMPARE(spans, expectedSpans);
    QCOMPARE(annotations, expectedAnnotations);

    // Clicks the middle of the whole line, whichever span lies there: the copied text is the words
    // without their annotations in any case.
    fixture.click(line.textRect.center());
    QCOMPARE(fixture.harness.pasteboard.contents(), expectedCopy);
}

void ResultsListTest::rowsHaveFixedHeights()
{
    ListFixture fixture({house, germanResult(QStringLiteral("Hausboot")), haus});

    // A row takes 34 pixels without translations and 17 more for each: 34 + 2 * 17 = 68, then 34,
    // then 34 + 3 * 17 = 85.
    QCOMPARE(fixture.list.rowLayout(0).card.height(), 68.0);
    QCOMPARE(fixture.list.rowLayout(1).card.height(), 34.0);
    QCOMPARE(fixture.list.rowLayout(2).card.height(), 85.0);
    // Padded 6 at the top and the sides, 2 between rows.
    QCOMPARE(fixture.list.rowLayout(0).card.topLeft(), QPointF(6, 6));
    QCOMPARE(fixture.list.rowLayout(1).card.top(), fixture.list.rowLayout(0).card.bottom() + 2);
    QCOMPARE(fixture.list.rowLayout(2).card.width(), 480.0 - 12);
}

void ResultsListTest::sameHeadwordInBothLanguages()
{
    ListFixture fixture({germanResult(QStringLiteral("Gift"), {"poison"}),
                         englishResult(QStringLiteral("Gift"), {"Geschenk"})});

    QCOMPARE(fixture.list.rowLayout(0).label, QStringLiteral("German to English"));
    QCOMPARE(fixture.list.rowLayout(1).label, QStringLiteral("English to German"));
    // The headword alone would match both rows. The language in the key decides, so "en/Gift" has
    // to find the second one.
    QCOMPARE(fixture.list.resultsModel().rowOf(QStringLiteral("en/Gift")), 1);
}

void ResultsListTest::longHeadwordEndsInAnEllipsis()
{
    const QString longHeadword = QStringLiteral("Donaudampfschifffahrtsgesellschaft").repeated(3);
    ListFixture fixture({germanResult(longHeadword, {"steamship company"})});

    const ResultRowLayout layout = fixture.list.rowLayout(0);

    QVERIFY(layout.headword.endsWith(QChar(0x2026)));
    // The ellipsis is a single character; without it the text must be an unaltered beginning of
    // the headword.
    QVERIFY(longHeadword.startsWith(layout.headword.chopped(1)));
    QVERIFY(layout.headwordRect.right() < layout.labelRect.left());
    // At least 8 pixels stay free between the label and the action, however long the headword is.
    QVERIFY(layout.labelRect.right() + 8 <= layout.actionRect.left());
    // 34 + 17 = 51 is the usual height for one translation, so the headword was shortened and not
    // wrapped onto a second line.
    QCOMPARE(layout.card.height(), 51.0);
}

void ResultsListTest::clickOnTranslationCopiesIt()
{
    ListFixture fixture({house});

    // Takes the second translation, because Return would copy the first; the result shows that the
    // clicked position decides.
    fixture.click(fixture.list.rowLayout(0).translations[1].textRect.center());

    QCOMPARE(fixture.harness.pasteboard.contents(), QStringLiteral("Gebäude"));
    const ResultRowLayout layout = fixture.list.rowLayout(0);
    QVERIFY(!layout.translations[0].showsCopied);
    QVERIFY(layout.translations[1].showsCopied);
    QCOMPARE(layout.translations[1].copiedText, QStringLiteral("Copied"));
    // The confirmation appears on the clicked line alone, and the row's own action keeps its text.
    QCOMPARE(layout.action, QStringLiteral("Copy"));
    // Clicking never moves the selection.
    QCOMPARE(fixture.harness.model.selectedIndex(), 0);
}

void ResultsListTest::clickOnCopyCopiesTheEntry()
{
    ListFixture fixture({haus, house});

    // Clicks in the row that is not selected, so the copied entry can come only from the click.
    fixture.click(fixture.list.rowLayout(1).actionRect.center());

    // A whole entry is the headword, a colon and the translations joined by " | ".
    QCOMPARE(fixture.harness.pasteboard.contents(), QStringLiteral("house: Haus | Gebäude"));
    QCOMPARE(fixture.list.rowLayout(1).action, QStringLiteral("Copied"));
    QCOMPARE(fixture.list.rowLayout(0).action, QStringLiteral("Copy"));
    for (const int row : {0, 1}) {
        for (const TranslationLine& line : fixture.list.rowLayout(row).translations) {
            QVERIFY(!line.showsCopied);
        }
    }
    QCOMPARE(fixture.harness.model.selectedIndex(), 0);
}

void ResultsListTest::clickOnEmptyPartDoesNothing()
{
    ListFixture fixture({house, haus});
    const ResultRowLayout layout = fixture.list.rowLayout(1);
    // The card runs from x 6 to 474, so its middle is at 240, well to the right of the short word
    // "house" but still on that line's height.
    const QPointF rightOfFirstTranslation(layout.card.center().x(),
                                          layout.translations[0].textRect.center().y());

    fixture.click(rightOfFirstTranslation);
    // Two pixels inside the card's corner, where there is neither a translation nor the action.
    fixture.click(QPointF(layout.card.left() + 2, layout.card.top() + 2));

    QCOMPARE(fixture.harness.pasteboard.offeredTexts(), QStringList());
    QCOMPARE(fixture.harness.model.selectedIndex(), 0);
}

void ResultsListTest::confirmationEnds()
{
    ListFixture fixture({house});
    fixture.click(fixture.list.rowLayout(0).actionRect.center());

    // A confirmation lasts 1500 ms on the harness clock: it is still there after 1499 and gone
    // with the next one.
    fixture.harness.advance(1499ms);
    QCOMPARE(fixture.list.rowLayout(0).action, QStringLiteral("Copied"));

    fixture.harness.advance(1ms);
    QCOMPARE(fixture.list.rowLayout(0).action, QStringLiteral("Copy"));
}

void ResultsListTest::returnMarksTheFirstTranslation()
{
    ListFixture fixture({germanResult(QStringLiteral("Haus")), house});
    fixture.harness.model.moveSelectionDown();

    fixture.harness.model.confirmSelection();
    const ResultRowLayout copied = fixture.list.rowLayout(1);
    QVERIFY(copied.translations[0].showsCopied);
    QVERIFY(!copied.translations[1].showsCopied);

    // Without translations the headword alone is copied, and the row's action confirms it.
    fixture.harness.model.moveSelectionUp();
    fixture.harness.model.confirmSelection();
    QCOMPARE(fixture.list.rowLayout(0).action, QStringLiteral("Copied"));
    // The clock has not moved since the first copy, so its confirmation is gone because the new
    // one replaced it and not because its time ran out.
    QVERIFY(!fixture.list.rowLayout(1).translations[0].showsCopied);
}

void ResultsListTest::selectionAndHoverFills()
{
    ListFixture fixture({house, haus, germanResult(QStringLiteral("Hausboot"))});
    QCOMPARE(fixture.row(0).fill(), ResultRow::Fill::selection);

    // The pointer moves over the viewport without a click, so row 1 gains the hover fill while row
    // 0 stays selected.
    QTest::mouseMove(fixture.list.viewport(), fixture.list.rowLayout(1).card.center().toPoint());
    QCOMPARE(fixture.row(0).fill(), ResultRow::Fill::selection);
    QCOMPARE(fixture.row(1).fill(), ResultRow::Fill::hover);
    QCOMPARE(fixture.row(2).fill(), ResultRow::Fill::none);

    // The selection's fill wins on the hovered row.
    fixture.harness.model.moveSelectionDown();
    QCOMPARE(fixture.row(0).fill(), ResultRow::Fill::none);
    QCOMPARE(fixture.row(1).fill(), ResultRow::Fill::selection);

    // Hovering another row leaves the fill of the selected one alone.
    QTest::mouseMove(fixture.list.viewport(), fixture.list.rowLayout(2).card.center().toPoint());
    QCOMPARE(fixture.row(1).fill(), ResultRow::Fill::selection);
    QCOMPARE(fixture.row(2).fill(), ResultRow::Fill::hover);
}

void ResultsListTest::selectionScrollsToTheCentre()
{
    ListFixture fixture(test::numberedResults(40, 1));
    QScrollBar* const bar = fixture.list.verticalScrollBar();
    QCOMPARE(bar->value(), 0);

    // Near the top the list cannot scroll far enough to centre the row.
    fixture.harness.model.moveSelectionDown();
    fixture.finishScrolling();
    // With rows of 51 pixels and gaps of 2, the middle of row 1 is at 6 + 53 + 25.5 = 84.5, above
    // the middle of a 363-pixel viewport at 181.5. Centring it would need a negative scroll
    // position.
    QCOMPARE(bar->value(), 0);

    // One step was taken above, so 19 more lead to row 20. Finishing the animation after each step
    // lets the next one start from a settled position.
    for (int step = 0; step < 19; ++step) {
        fixture.harness.model.moveSelectionDown();
        fixture.finishScrolling();
    }
    QVERIFY(bar->value() > 0);
    // The scroll bar holds whole pixels while the middle of a row can fall on a half, hence the
    // tolerance of 1.
    QVERIFY(qAbs(fixture.selectionOffCentre()) <= 1);

    // At the end it stops at the bottom.
    for (int step = 0; step < 19; ++step) {
        // Another 19 steps lead from row 20 to row 39, the last of 40.
        fixture.harness.model.moveSelectionDown();
        fixture.finishScrolling();
    }
    QCOMPARE(bar->value(), bar->maximum());
    // The last row stays below the middle, because centring it would need a position beyond the
    // bar's maximum.
    QVERIFY(fixture.selectionOffCentre() > 0);
}

QTEST_MAIN(ResultsListTest)
#include "tst_ResultsList.moc"
