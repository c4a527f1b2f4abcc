// Loaded by the GNOME test harness (tests/wayland/HeadlessGnome.h) into a headless shell of a
// test's own: reports every shown window with its frame, the screen and whether the shell is
// ready for a user to the test's D-Bus connection, whose name replaces @RECEIVER@, after every
// change.
const { Gio, GLib } = imports.gi;
const Main = imports.ui.main;

const receiver = '@RECEIVER@';
let connections = [];

function report() {
    const windows = global.get_window_actors()
        .map(actor => actor.meta_window)
        .filter(window => !window.minimized && window.showing_on_its_workspace())
        .map(window => {
            const frame = window.get_frame_rect();
            return {
                caption: window.get_title() || '',
                appId: window.get_gtk_application_id() || window.get_wm_class() || '',
                x: frame.x, y: frame.y, width: frame.width, height: frame.height,
                active: window.has_focus(),
            };
        });
    const screen = global.display.get_monitor_geometry(0);
    const state = {
        ready: !Main.layoutManager._startingUp && !Main.overview.visible,
        windows,
        screen: {x: screen.x, y: screen.y, width: screen.width, height: screen.height},
    };
    Gio.DBus.session.call(receiver, '/', 'org.vellumora.TestWindows', 'report',
        new GLib.Variant('(s)', [JSON.stringify(state)]), null, Gio.DBusCallFlags.NONE, -1,
        null, null);
}

// After the shell has handled the change, so that what is reported is its outcome.
function reportSoon() {
    GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
        report();
        return GLib.SOURCE_REMOVE;
    });
}

function connect(object, signal, handler) {
    connections.push([object, object.connect(signal, handler)]);
}

function watch(window) {
    for (const signal of ['position-changed', 'size-changed', 'notify::title', 'shown',
        'unmanaged'])
        connect(window, signal, reportSoon);
}

function init() {
    return {
        enable() {
            global.display.list_all_windows().forEach(watch);
            connect(global.display, 'window-created', (display, window) => {
                watch(window);
                reportSoon();
            });
            connect(global.display, 'notify::focus-window', reportSoon);
            // The shell opens its overview once started, which holds the keyboard: the test's
            // windows are to be focused as on a desktop in use.
            connect(Main.layoutManager, 'startup-complete', () => Main.overview.hide());
            connect(Main.overview, 'hidden', reportSoon);
            if (!Main.layoutManager._startingUp)
                Main.overview.hide();
            report();
        },
        disable() {
            connections.forEach(([object, id]) => object.disconnect(id));
            connections = [];
        },
    };
}
