"""The end-to-end checks of the shell, one run per session that run-session.sh prepares.

Every session: the window comes up centred, Alt+Space hides and shows it (unless another client
holds the key), a second start brings it forward (and, without a session bus, runs on its own),
Ctrl+P detaches the preview beside it, and a screenshot is saved. With a session bus the window
and its menus are read from the accessibility tree; with a tray host its menu quits the app.
"""
import os
import time

from session import (HAS_BUS, MAIN_PATTERN, MAIN_TITLE, SESSION, App, accessible_app, check, click, find,
                     find_all, find_window, focus, geometry, key, log, main_window_hidden, main_window_in_front,
                     main_window_shown, popup_windows, run, run_driver, screenshot, tray_icons, visible_windows,
                     wait_for)

PREVIEW_PATTERN = "Live File Preview"
SCREEN = (1280, 800)

HAS_TRAY = os.environ.get("VISTREL_TRAY") == "1"
HOT_KEY_TAKEN = os.environ.get("VISTREL_HOT_KEY_TAKEN") == "1"


def check_centred(window):
    x, y, width, height = geometry(window)
    log(f"main window at {x},{y} size {width}x{height}")
    check(width == 1220, f"main window width {width}")
    check(abs((x + width / 2) - SCREEN[0] / 2) <= 1 and abs((y + height / 2) - SCREEN[1] / 2) <= 1,
          f"main window not centred: {x},{y} {width}x{height}")


def check_accessible_window(app):
    frame = find_window(app, MAIN_TITLE)
    menu = find(frame, "popup menu", "Azioni File")
    items = [item.name for item in find_all(menu, "menu item")]
    check(items == ["Apri File Selezionato", "Mostra nel Finder", "Copia Percorso Completo",
                    "Stacca / Riaggancia Finestra Preview a Parte", "Mostra / Nascondi Pannello Preview",
                    "Riscansiona Indice Ora"], f"command menu items {items}")


def check_hot_key():
    if HOT_KEY_TAKEN:
        # Another client owns Alt+Space: the key reaches it, and the window stays as it is.
        key("alt+space")
        time.sleep(1.5)
        check(visible_windows(MAIN_PATTERN), "Alt+Space hid the window although another client holds it")
        return
    probe = run(os.environ["VISTREL_GRABBER"]).stdout.splitlines()
    refused = [line for line in probe if line.endswith("refused")]
    check(len(refused) == 4, f"the application does not hold Alt+Space with every lock state: {probe}")
    main_window_in_front()
    key("alt+space")
    main_window_hidden()
    key("alt+space")
    main_window_in_front()
    log("Alt+Space hides and shows the window")


def check_second_start(first):
    if HAS_BUS:
        if not HOT_KEY_TAKEN:
            key("alt+space")  # hidden first, so that the hand-over visibly brings it back
            main_window_hidden()
        second = App().start()
        code = second.wait_exit(20)
        check(code == 0, f"the second start ended with {code}")
        main_window_in_front()
        check(first.running(), "the first instance ended")
        log("a second start hands over and ends")
    else:
        # No session bus: nothing to hand over to; the second start is an application of its own.
        second = App().start()
        wait_for("a second main window", lambda: len(visible_windows(MAIN_PATTERN)) == 2)
        check(second.running(), "the second start ended")
        second.stop()
        wait_for("the second window to go", lambda: len(visible_windows(MAIN_PATTERN)) == 1)
        log("without a session bus a second start runs on its own")


def check_detached_preview(main_window):
    focus(main_window)
    key("ctrl+p")
    preview = wait_for("the detached preview window", lambda: visible_windows(PREVIEW_PATTERN))[0]
    mx, my, mw, mh = geometry(main_window)
    px, py, pw, ph = geometry(preview)
    log(f"preview window at {px},{py} size {pw}x{ph}")
    check((pw, ph) == (520, 680), f"preview size {pw}x{ph}")
    check(px == mx + mw + 16, f"preview left {px}, main right {mx + mw}")
    check(py + ph == my + mh, f"preview bottom {py + ph}, main bottom {my + mh}")
    screenshot(f"{SESSION}-detached")
    key("ctrl+p")
    wait_for("the detached preview to close", lambda: not visible_windows(PREVIEW_PATTERN))


def quit_through_tray(first):
    """Opens the tray item's menu with a click and quits with its Ctrl+Q, which works while it is open.
    Qt leaves popup menus out of the accessibility tree, so the menu is seen on the screenshot."""
    icons = wait_for("the tray icon", lambda: tray_icons("vistrel"))
    x, y, width, height = geometry(icons[0])
    click(x + width // 2, y + height // 2)
    wait_for("the tray menu", popup_windows)
    screenshot(f"{SESSION}-tray-menu")
    key("ctrl+q")
    code = first.wait_exit(15)
    check(code == 0, f"quitting from the tray menu ended with {code}")
    log("the tray menu quits")


def steps(first):
    window = main_window_shown()
    check_centred(window)
    app = None
    if HAS_BUS:
        app = accessible_app()
        check_accessible_window(app)
        log("the main window and its menu are in the accessibility tree")
    if HAS_TRAY:
        wait_for("the tray icon", lambda: tray_icons("vistrel"))
        log("the tray icon is embedded")
    else:
        time.sleep(1)
        check(not tray_icons("vistrel"), "a tray icon without a tray host")
    check_hot_key()
    check_second_start(first)
    window = main_window_shown()
    check_detached_preview(window)
    screenshot(SESSION)
    if HAS_TRAY:
        quit_through_tray(first)
    else:
        focus(window)
        key("ctrl+q")
        code = first.wait_exit(15)
        check(code == 0, f"Ctrl+Q ended the application with {code}")
        log("Ctrl+Q quits")


if __name__ == "__main__":
    run_driver(steps)
