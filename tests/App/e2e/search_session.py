"""Searching in the real window: on a fixture home whose first run is done, typed queries list
their rows in the results table and their count in the status line; Escape clears the query and
brings the idle view back, a second Escape hides the window, and Alt+Space shows it again with
what it held; an example of the query-syntax popover becomes the query. Rows and texts are read
from the accessibility tree.
"""
import re

from session import (MAIN_TITLE, SESSION, accessible_app, check, find, find_all, find_window, focused, key,
                     log, main_window_hidden, main_window_in_front, popovers, press, run_driver, screenshot,
                     shown_label, showing, table_column, text_of, type_text, wait_for)

# query, the names of the rows it lists, the status text; a content hit's name cell carries its badge
# after the name, and the last query's window is the one of the screenshot
QUERIES = [
    ("report", [("report.txt", "")], r"^1 results \(18 bytes\)$"),
    ("ext:jpg;cpp", [("main.cpp", ""), ("photo.jpg", "")], r"^2 results \(29 bytes\)$"),
    ("zebras", [("notes.md", "TEXT INSIDE")], r"^1 results \(27 bytes\)$"),
]
IDLE_TITLE = "Ready to Search"
# The second example of the query-syntax popover and what it lists here.
SYNTAX_EXAMPLE_ROW, SYNTAX_EXAMPLE, SYNTAX_EXAMPLE_ROWS = 2, "ext:jpg;png;heic", [("photo.jpg", "")]


def listed_names(frame):
    """The name cells of the listed rows, sorted; none while the table is not on screen."""
    tables = [table for table in find_all(frame, "table") if showing(table)]
    return sorted(table_column(tables[0], 0)) if tables else None


def lists(frame, rows):
    """Whether the table lists exactly these rows: (name, badge), the badge empty for a name hit."""
    names = listed_names(frame)
    return names is not None and len(names) == len(rows) and all(
        name.startswith(expected) and (badge in name if badge else name == expected)
        for name, (expected, badge) in zip(names, sorted(rows)))


def idle_shown(frame):
    return shown_label(frame, "^" + re.escape(IDLE_TITLE) + "$") is not None


def query_field(frame):
    return find(frame, "text", None)


def check_query(frame, query, rows, status):
    field = query_field(frame)
    type_text(query)
    wait_for(f"the query {query!r} in the field", lambda: text_of(field) == query)
    wait_for(f"the rows {rows} for {query!r}", lambda: lists(frame, rows))
    wait_for(f"the status {status!r} for {query!r}", lambda: shown_label(frame, status))
    check(not idle_shown(frame), "the idle view is shown beside the results")
    log(f"{query!r} lists {listed_names(frame)}")


def clear_with_escape(frame):
    field = query_field(frame)
    key("Escape")
    wait_for("an empty query after Escape", lambda: text_of(field) == "")
    wait_for("the idle view after Escape", lambda: idle_shown(frame))


def steps(first):
    main_window_in_front()
    frame = find_window(accessible_app(), MAIN_TITLE)
    # The fixture is indexed: the idle view shows its figures and the status line the index size.
    wait_for("the index figures", lambda: shown_label(frame, r"^RAM Index: 5 files, 3 folders$"), 30)
    wait_for("the idle view", lambda: idle_shown(frame))
    wait_for("the search field to take the focus", lambda: focused(query_field(frame)))

    for query, rows, status in QUERIES:
        check_query(frame, query, rows, status)
        if query != QUERIES[-1][0]:
            clear_with_escape(frame)
    screenshot(f"{SESSION}-results")

    # The hot key hides and shows the window with its query and rows as they were.
    key("alt+space")
    main_window_hidden()
    key("alt+space")
    main_window_in_front()
    last_query, last_rows, _ = QUERIES[-1]
    check(text_of(query_field(frame)) == last_query, "the query changed while the window was hidden")
    wait_for("the rows after showing again", lambda: lists(frame, last_rows))
    log("Alt+Space hides and shows the window with its results")

    clear_with_escape(frame)
    key("Escape")
    main_window_hidden()
    log("Escape clears the query, a second Escape hides the window")
    key("alt+space")
    main_window_in_front()
    wait_for("the idle view after showing again", lambda: idle_shown(frame))
    type_text(QUERIES[0][0])
    wait_for("the rows of a query typed after showing again", lambda: lists(frame, QUERIES[0][1]))
    log("after Alt+Space the field takes typing again")

    # An example of the query-syntax popover, reached with the keyboard (Qt leaves the popover out
    # of the accessibility tree), replaces the query and closes the popover.
    press(find(frame, "push button", "Syntax"))
    wait_for("the query-syntax popover", popovers)
    for _ in range(SYNTAX_EXAMPLE_ROW):
        key("Tab")
    key("space")
    wait_for("the popover to close", lambda: not popovers())
    wait_for("the example as the query", lambda: text_of(query_field(frame)) == SYNTAX_EXAMPLE)
    wait_for("the example's rows", lambda: lists(frame, SYNTAX_EXAMPLE_ROWS))
    log(f"the syntax example {SYNTAX_EXAMPLE!r} replaces the query and closes the popover")


if __name__ == "__main__":
    run_driver(steps)
