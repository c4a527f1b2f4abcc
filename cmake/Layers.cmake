# The layers of the code, bottom to top, and what each may include besides itself. A folder's
# includes run only downward, so that a layer can be read, built and tested without those above
# it. CheckLayers.cmake holds every include line of the tree against this table.
set(VELLUMORA_LAYERS
    base
    core
    history
    hotkey
    platform/desktop
    platform/null
    platform/x11
    platform/wayland
    shortcut
    lookup
    settings
    ui
    app
    tools
    bench)

set(VELLUMORA_LAYER_base_MAY_INCLUDE "")
set(VELLUMORA_LAYER_core_MAY_INCLUDE base)
set(VELLUMORA_LAYER_history_MAY_INCLUDE base core)
set(VELLUMORA_LAYER_hotkey_MAY_INCLUDE base)
set(VELLUMORA_LAYER_platform/desktop_MAY_INCLUDE base hotkey)
set(VELLUMORA_LAYER_platform/null_MAY_INCLUDE base hotkey platform/desktop)
set(VELLUMORA_LAYER_platform/x11_MAY_INCLUDE base hotkey platform/desktop)
set(VELLUMORA_LAYER_platform/wayland_MAY_INCLUDE base hotkey platform/desktop)
set(VELLUMORA_LAYER_shortcut_MAY_INCLUDE base hotkey platform/desktop)
set(VELLUMORA_LAYER_lookup_MAY_INCLUDE base core history platform/desktop)
set(VELLUMORA_LAYER_settings_MAY_INCLUDE base hotkey)
set(VELLUMORA_LAYER_ui_MAY_INCLUDE
    base core history hotkey platform/desktop shortcut lookup settings)
set(VELLUMORA_LAYER_app_MAY_INCLUDE
    base core history hotkey platform/desktop platform/null platform/x11 platform/wayland shortcut
    lookup settings ui)
set(VELLUMORA_LAYER_tools_MAY_INCLUDE base core)
set(VELLUMORA_LAYER_bench_MAY_INCLUDE base core history ui)

# SQLite belongs to the dictionary and the history: only their source files and the builder in
# tools/ may include it, never a header, so that the layers above them do not see it. Each
# entry is a regular expression over a file's path in the tree.
set(VELLUMORA_SQLITE_MAY_INCLUDE "^core/[^/]+\\.cpp$" "^history/[^/]+\\.cpp$" "^tools/")
