"""The first run in the real window: with no settings the wizard sheet opens over the main window;
a folder added through its chooser is listed and selected; choosing German retitles the sheet and
is stored at once; Start closes the sheet, stores the finished onboarding and indexes the chosen
folders, whose figures the idle view and the status line then show. The query-syntax and volumes
popovers open from the top bar and close with Escape, and the language menu switches back to
English. Screenshots of the sheet, the idle view and both popovers are saved in both languages
(Qt leaves popup windows out of the accessibility tree, so the popovers' rows are seen there).
"""
import os
import re

from session import (MAIN_TITLE, SESSION, accessible_app, check, click_node, find, find_all, find_window, focus,
                     focused, key, log, main_window_in_front, popovers, press, run_driver, screenshot,
                     shown_label, shown_names, showing, type_text, visible_windows, wait_for)

DRIVE = os.environ.get("VISTREL_DRIVE", "")
SETTINGS = os.environ.get("VISTREL_SETTINGS", "")
DRIVE_NAME = os.path.basename(DRIVE)

# The texts that the steps look for, by interface language.
TEXTS = {
    "en": {"language": "English", "welcome": "Welcome to Vistrel", "start": "Authorize & Start Vistrel (1 Click)",
           "add": "Add Folder or Volume...", "idle": "Ready to Search", "folders": "Folders",
           "syntax": "Syntax", "volumes": "Volumes & Index", "wizard": "Welcome & Volume Setup..."},
    "de": {"language": "Deutsch", "welcome": "Willkommen bei Vistrel",
           "start": "Autorisieren & Vistrel starten (1 Klick)", "add": "Ordner oder Laufwerk hinzufügen...",
           "idle": "Bereit für die Suche", "folders": "Ordner", "syntax": "Syntax", "volumes": "Laufwerke & Index",
           "wizard": "Einrichtungsassistent..."},
}


def settings_text():
    try:
        with open(SETTINGS, encoding="utf-8") as file:
            return file.read()
    except OSError:
        return ""


def stored(key_name, value):
    return re.search(rf"^Vistrel\.{re.escape(key_name)}\.v1={re.escape(value)}$", settings_text(), re.M)


def wizard(app, texts):
    return find(app, "dialog", texts["welcome"])


def chooser(app, texts):
    """The folder chooser on screen: the dialog that is not the sheet."""
    return next((dialog for dialog in find_all(app, "dialog")
                 if dialog.name != texts["welcome"] and showing(dialog)), None)


def add_drive_through_chooser(app, sheet, texts):
    """The chooser is modal: its button is clicked on the screen, and the path typed into it. The
    click reaches the sheet only when the sheet is above the window it belongs to."""
    click_node(find(sheet, "push button", texts["add"]))
    dialog = wait_for("the folder chooser", lambda: chooser(app, texts))
    window = wait_for("the chooser's window", lambda: visible_windows("^" + re.escape(dialog.name) + "$"))[0]
    focus(window)
    wait_for("the chooser's name field to take the focus",
             lambda: any(focused(field) for field in find_all(dialog, "text")))
    type_text(DRIVE)
    key("Return")
    wait_for("the chooser to close", lambda: not chooser(app, texts))
    wait_for("the added folder's row in the sheet", lambda: DRIVE_NAME in shown_names(sheet, "check box"))
    wait_for("two selected roots", lambda: shown_label(sheet, r"^2 selected$"))
    log("a folder chosen in the sheet is listed and selected")


def choose_language(app, sheet, texts):
    # Clicked on the screen: the accessible action of these buttons only toggles their check mark.
    click_node(find(sheet, "check box", texts["language"]))
    wait_for(f"the sheet titled {texts['welcome']!r}", lambda: find_all(app, "dialog", texts["welcome"]))
    wait_for(f"the sheet's start button in {texts['language']}",
             lambda: texts["start"] in shown_names(sheet, "push button"))


def start_indexing(app, texts):
    sheet = wizard(app, texts)
    press(find(sheet, "push button", texts["start"]))
    wait_for("the sheet to close", lambda: not visible_windows(texts["welcome"]))
    frame = find_window(app, MAIN_TITLE)
    figures = wait_for("the index figures of the chosen folders",
                       lambda: shown_label(frame, r"^RAM Index: [1-9][0-9]* files, [1-9][0-9]* folders$"), 30)
    files = int(re.search(r"(\d+) files", figures).group(1))
    # The fixture home holds five files and the added folder one.
    check(files >= 6, f"the index holds too few files: {figures!r}")
    wait_for("the idle view with its figures", lambda: shown_label(frame, "^" + re.escape(texts["idle"]) + "$")
             and shown_label(frame, "^" + re.escape(texts["folders"]) + "$"))
    return frame


def open_popover(frame, button):
    press(find(frame, "push button", button))
    return wait_for(f"the popover of {button!r}", popovers)


def close_popover():
    key("Escape")
    wait_for("the popover to close", lambda: not popovers())


def check_popovers(frame, texts, language):
    """Qt leaves popup windows out of the accessibility tree: they are seen on the screenshots."""
    open_popover(frame, texts["syntax"])
    screenshot(f"{SESSION}-syntax-{language}")
    close_popover()
    open_popover(frame, texts["volumes"])
    screenshot(f"{SESSION}-volumes-{language}")


def steps(first):
    main_window_in_front()
    app = accessible_app()
    english, german = TEXTS["en"], TEXTS["de"]

    sheet = wizard(app, english)
    wait_for("the sheet on screen", lambda: visible_windows(english["welcome"]))
    check(not stored("hasCompletedOnboarding", "true"), "onboarding stored as done before Start")
    add_drive_through_chooser(app, sheet, english)
    screenshot(f"{SESSION}-wizard-en")

    choose_language(app, sheet, german)
    wait_for("German stored at once", lambda: stored("language", "de"))
    screenshot(f"{SESSION}-wizard-de")
    log("choosing German retitles the sheet and is stored")

    frame = start_indexing(app, german)
    wait_for("onboarding stored as done", lambda: stored("hasCompletedOnboarding", "true"))
    check(DRIVE in settings_text(), "the added folder is not among the stored roots")
    screenshot(f"{SESSION}-idle-de")
    log("Start indexes the chosen folders and stores the finished onboarding")

    check_popovers(frame, german, "de")
    close_popover()

    # Back to English through the top bar's language menu, whose first item is English.
    click_node(find(frame, "push button", "🇩🇪 DE"))
    wait_for("the language menu", popovers)
    key("Down")
    key("Return")
    wait_for("the idle view in English", lambda: shown_label(frame, "^" + re.escape(english["idle"]) + "$"))
    wait_for("English stored at once", lambda: stored("language", "en"))
    screenshot(f"{SESSION}-idle-en")
    check_popovers(frame, english, "en")
    close_popover()


if __name__ == "__main__":
    run_driver(steps)
