// Renders the lookup panel in each of its states, in light and dark appearance, on the real X
// platform of a private Xvfb server, into PNG files for the documentation. The lookups are
// answered from fixed results, so the pictures are the same on every run.

#include "platform/desktop/ActivationLossMonitor.h"
#include "tests/support/LookupModelHarness.h"
#include "tests/support/LookupResults.h"
#include "tests/support/PostedWork.h"
#include "tests/support/XvfbServer.h"
#include "tests/ui/ScreenshotPalettes.h"
#include "ui/panel/LookupPanel.h"
#include "ui/panel/LookupPanelController.h"
#include "ui/panel/PanelRootView.h"
#include "ui/panel/SearchField.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <chrono>
#include <cstdio>

using namespace vellumora;
using namespace vellumora::panel;

namespace {

// Wider than the shadow, which reaches 8 pixels past the sides of the card and 8 + 4 = 12 below
// it.
constexpr int margin = 28;

struct Appearance {
    const char* name;
    QPalette palette;
    QColor backdropTop;
    QColor backdropBottom;
};

// The panel as it shows over a desktop: on a soft backdrop, with a shadow under the card.
QImage onBackdrop(QWidget& panel, const Appearance& appearance)
{
    // A panel of 400 by 300 pixels gives a picture of 456 by 356.
    const QSize size = panel.size() + QSize(2 * margin, 2 * margin);
    // A new QImage holds undefined pixels, so the backdrop has to fill all of it before anything
    // else is drawn.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, size.width(), size.height());
    backdrop.setColorAt(0, appearance.backdropTop);
    backdrop.setColorAt(1, appearance.backdropBottom);
    painter.fillRect(image.rect(), backdrop);

    painter.setRenderHint(QPainter::Antialiasing);
    // Eight faint shapes lie on top of each other, from 8 pixels beyond the card down to 1. Where
    // all overlap they add up to about 17 percent black, at the outer edge about 2 percent, which
    // makes the shadow fade. The corner radius grows with the ring, from 17 to 24, to keep the
    // outlines parallel.
    for (int ring = 8; ring > 0; --ring) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(margin, margin + 4, panel.width(), panel.height())
                                  .adjusted(-ring, -ring, ring, ring),
                              16 + ring, 16 + ring);
        painter.fillPath(shadow, QColor(0, 0, 0, 6));
    }
    // Without DrawWindowBackground the panel does not paint its own background over the backdrop
    // and the shadow.
    panel.render(&painter, QPoint(margin, margin), QRegion(), QWidget::DrawChildren);
    return image;
}

LookupReply houseResults()
{
    return test::matchedReply({
        test::englishResult(QStringLiteral("house"), {"Haus", "Gebäude", "Heim"}),
        test::germanResult(QStringLiteral("Haus"), {"house", "home", "building"}),
        test::germanResult(QStringLiteral("Hausaufgabe"), {"homework", "assignment"}),
        test::englishResult(QStringLiteral("household"), {"Haushalt"}),
        test::germanResult(QStringLiteral("Hausboot"), {"houseboat"}),
    });
}

// Takes one panel through its states and saves a picture after each. Returns false if the window
// does not appear or any picture cannot be written.
bool renderAppearance(const Appearance& appearance, const QDir& output)
{
    // Set before the panel is built, so that its widgets start with these colours.
    QApplication::setPalette(appearance.palette);
    test::LookupModelHarness harness;
    auto root = std::make_unique<PanelRootView>(harness.model);
    // Taken before root is moved into the controller, which leaves root empty. The view itself
    // stays where it is on the heap.
    PanelRootView& view = *root;
    LookupPanelController controller(std::move(root), std::make_unique<ActivationLossMonitor>(),
                                     nullptr, std::make_unique<ToolkitWindowActivation>());
    // Connected before the panel is first shown, so that no change of height is missed. The size
    // of each picture follows from the panel's size at that moment.
    QObject::connect(&view, &PanelRootView::contentHeightChanged, &controller,
                     &LookupPanelController::applyContentHeight);
    controller.toggle();
    if (!QTest::qWaitForWindowExposed(&controller.panel())) {
        return false;
    }

    bool saved = true;
    // Work still queued is run first, so that the picture shows the finished state. The save
    // stands before "&& saved", so later pictures are written even after one has failed. The state
    // "idle" in light appearance becomes panel-idle-light.png.
    const auto save = [&](const char* state) {
        test::runPostedWork();
        const QString name = QStringLiteral("panel-%1-%2.png").arg(state, appearance.name);
        saved = onBackdrop(controller.panel(), appearance).save(output.filePath(name)) && saved;
    };

    save("idle");
    // Types into the field itself. The lookup waits for the debounce interval, which the harness
    // passes without real waiting, and is then answered by hand.
    QTest::keyClicks(&view.searchField(), QStringLiteral("house"));
    harness.advance(test::LookupModelHarness::debounceInterval);
    harness.answerOldest(houseResults());
    harness.model.moveSelectionDown();
    harness.model.copyTranslation(1, harness.model.results().first());
    save("results");

    // The typed "ging" is a form of this headword, which matchedForm records. "ginger" merely
    // begins with the same letters and has none.
    LookupResult gehen = test::germanResult(QStringLiteral("gehen"), {"to go", "to walk"});
    gehen.matchedForm = QStringLiteral("ging");
    harness.search(
        QStringLiteral("ging"),
        test::matchedReply({gehen, test::englishResult(QStringLiteral("ginger"), {"Ingwer {m}"})}));
    save("form");

    harness.search(QStringLiteral("freind"),
                   LookupReply{{test::germanResult(QStringLiteral("Freund"), {"friend"}),
                                test::englishResult(QStringLiteral("friend"), {"Freund {m}"})},
                               LookupOutcome::suggestions(QStringLiteral("freind"))});
    save("suggestions");

    harness.model.reset();
    harness.search(QStringLiteral("Quetzalcoatl"), test::noMatchReply());
    // Puts the cursor behind the last letter without selecting text.
    view.searchField().end(false);
    save("no-match");

    // The message is fixed text, so the picture does not depend on where a dictionary is
    // installed.
    harness.search(QStringLiteral("Haus"),
                   test::unavailableReply(
                       QStringLiteral("Dictionary.sqlite3 was not found in "
                                      "/usr/share/vellumora or /usr/local/share/vellumora.")));
    save("unavailable");
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    // Started before the application, which connects to its display at construction.
    const test::XvfbServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.failure()));
        return 1;
    }
    // The application reads these variables when it is constructed, so they are set first. They
    // lead it to the private server and away from the user's session bus.
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication application(argc, argv);
    // Set before the palettes below are made, since they start from the standard palette of the
    // current style.
    QApplication::setStyle(QStringLiteral("Fusion"));

    const QDir output(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parent directories.
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const Appearance appearances[] = {
        {"light", test::lightScreenshotPalette(), QColor(214, 226, 240), QColor(188, 204, 226)},
        {"dark", test::darkScreenshotPalette(), QColor(46, 58, 78), QColor(24, 30, 42)},
    };
    for (const Appearance& appearance : appearances) {
        // The first failure ends the run with 1; pictures already written stay.
        if (!renderAppearance(appearance, output)) {
            std::fprintf(stderr, "could not render the %s panel\n", appearance.name);
            return 1;
        }
    }
    return 0;
}
