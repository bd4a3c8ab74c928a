#!/usr/bin/python3
"""Reads and drives a running program through AT-SPI, as a screen reader does.

Usage: atspi.py APP COMMAND [ARGUMENT]...
  describe          one line for each window, text box, button, label and picture
                    on show:
                    ROLE|NAME|the names of what labels it
  text NAME         prints the text of the text box named NAME
  set-text NAME T   puts T into the text box named NAME, as its editable
                    text interface does
  press NAME        presses the button named NAME through its action
Waits up to 10 s for the application APP (its program name, the app id) to appear.
"""

import sys
import time

import pyatspi

ROLES = {
    pyatspi.ROLE_FRAME: "window",
    pyatspi.ROLE_TEXT: "text",
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_LABEL: "label",
    pyatspi.ROLE_ICON: "picture",
}


def find_app(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"atspi.py: no application {name!r} on the accessibility bus")


def in_title_bar(accessible):
    """Whether it belongs to the title bar that GTK draws itself on Wayland."""
    parent = accessible.parent
    while parent is not None:
        if parent.getRole() == pyatspi.ROLE_FILLER:
            return True
        parent = parent.parent
    return False


def controls(app):
    """The program's windows, text boxes, buttons, labels and pictures, in tree order."""
    found = pyatspi.findAllDescendants(app, lambda a: a.getRole() in ROLES)
    return [a for a in found if not in_title_bar(a)]


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return ",".join(names)


def named(app, role, name):
    for accessible in controls(app):
        if accessible.getRole() == role and accessible.name == name:
            return accessible
    sys.exit(f"atspi.py: no {ROLES[role]} named {name!r}")


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    app = find_app(argv[1])
    command, args = argv[2], argv[3:]
    if command == "describe":
        for accessible in controls(app):
            if showing(accessible):
                print(f"{ROLES[accessible.getRole()]}|{accessible.name}|{labelled_by(accessible)}")
    elif command == "text":
        text = named(app, pyatspi.ROLE_TEXT, args[0]).queryText()
        print(text.getText(0, text.characterCount))
    elif command == "set-text":
        named(app, pyatspi.ROLE_TEXT, args[0]).queryEditableText().setTextContents(args[1])
    elif command == "press":
        named(app, pyatspi.ROLE_PUSH_BUTTON, args[0]).queryAction().doAction(0)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
