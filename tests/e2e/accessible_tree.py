"""Prints the accessible tree of a running application as a screen reader's library reads it
over AT-SPI: one JSON object per line with the role, name, description, text (for text objects)
and states of each object, depth first.

    accessible_tree.py APPLICATION_NAME
"""
import json
import sys
import time

import pyatspi

STATES = {
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_SHOWING: "showing",
}


def application_named(name, patience_seconds=20):
    deadline = time.monotonic() + patience_seconds
    while True:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        if time.monotonic() > deadline:
            raise SystemExit(f"no application called {name} on the accessibility bus")
        time.sleep(0.2)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def describe(node, depth=0):
    if node is None or depth > 40:
        return
    states = node.getState()
    print(json.dumps({
        "role": node.getRoleName(),
        "name": node.name,
        "description": node.description,
        "text": text_of(node),
        "states": [word for state, word in STATES.items() if states.contains(state)],
    }, ensure_ascii=False))
    for child in node:
        describe(child, depth + 1)


describe(application_named(sys.argv[1]))
