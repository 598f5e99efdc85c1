#!/usr/bin/python3
"""Reads the accessibility tree of one window of a running program through AT-SPI, as a screen reader
does, and checks the name of every focusable control that shows:

  - it has a name;
  - where a caption goes with it on the screen, the name is that caption's text: the nearest text to its
    left on the same row with no other control between them, else the text just above it, else (a button
    without text of its own, as in a tool row) the text just below it.

  a11y-names.py PID [TITLE]      (without TITLE, the variable A11Y_TITLE holds it)

One line per control on standard output: `ok`, `unnamed` or `misnamed`, its role, its name and the
caption it should carry; then `total N unnamed U misnamed M`. Exit status 0 when all are right, 1 when
not, 2 when the window is not found.
"""
import os
import sys

import pyatspi

# Roles whose accessible children a reader walks through in the control itself (rows, cells, tabs of
# the toolkit's own making): the control is checked, its inside is not.
OPAQUE = {
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_TREE,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_MENU_BAR,
    pyatspi.ROLE_MENU,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON,
}
# Controls that carry their own text: named by it, never by a caption beside them.
OWN_TEXT = {
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_TOGGLE_BUTTON,
}
ROW_GAP = 60  # the widest gap between a caption and its field on one row
COLUMN_GAP = 14  # the widest gap between a caption and the field under or over it


def clean(text):
    return " ".join((text or "").replace("_", "").split()).rstrip(" :").strip()


class Box:
    def __init__(self, x, y, w, h):
        self.left, self.top, self.right, self.bottom = x, y, x + w, y + h

    def rows_overlap(self, other):
        middle = (other.top + other.bottom) / 2
        return self.top <= middle <= self.bottom or other.top <= (self.top + self.bottom) / 2 <= other.bottom

    def columns_overlap(self, other):
        return min(self.right, other.right) > max(self.left, other.left)


def box_of(obj):
    try:
        x, y, w, h = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:
        return None
    return Box(x, y, w, h) if w > 0 and h > 0 else None


def walk(obj, controls, labels):
    try:
        states = obj.getState()
        role = obj.getRole()
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    box = box_of(obj)
    if role == pyatspi.ROLE_LABEL and box:
        text = clean(obj.name)
        if text:
            labels.append((box, text))
        return
    # A tab list hands the focus to its selected tab, which a reader says: the tabs are checked instead.
    skipped = (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_PAGE_TAB_LIST)
    if states.contains(pyatspi.STATE_FOCUSABLE) and box and role not in skipped:
        controls.append((obj, role, box))
        if role in OPAQUE:
            return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, controls, labels)


def between(a, b, boxes):
    """True when one of `boxes` lies on the row between box a (left) and box b (right)."""
    return any(a.right <= c.left and c.right <= b.left and c.rows_overlap(b) for c in boxes)


def under(lb, box):
    """True when label box lb sits just under box and centred on it, as a tool row's caption under its
    button."""
    return (lb.top >= box.bottom - 2 and lb.top - box.bottom <= COLUMN_GAP
            and box.left <= (lb.left + lb.right) / 2 <= box.right)


def caption_of(box, role, labels, boxes):
    def nearest(found):
        return min(found)[1] if found else None

    if role == pyatspi.ROLE_PUSH_BUTTON:  # a tool row's caption is under its button
        below = nearest([(lb.top - box.bottom, text) for lb, text in labels if under(lb, box)])
        if below:
            return below
    else:  # a tool button's caption is no field's
        labels = [(lb, text) for lb, text in labels if not any(under(lb, b) for b in boxes)]
    # a pane (a list, a chart) beside a column of fields has no caption to its left
    left = nearest([
        (box.left - lb.right, text)
        for lb, text in labels
        if lb.right <= box.left + 2 and box.left - lb.right <= ROW_GAP and lb.rows_overlap(box)
        and box.bottom - box.top <= 3 * (lb.bottom - lb.top) and not between(lb, box, boxes)
    ])
    if left or role == pyatspi.ROLE_PUSH_BUTTON:
        return left
    return nearest([
        (box.top - lb.bottom, text)
        for lb, text in labels
        if lb.bottom <= box.top + 2 and box.top - lb.bottom <= COLUMN_GAP and lb.columns_overlap(box)
        and (abs(lb.left - box.left) <= 24 or box.left <= (lb.left + lb.right) / 2 <= box.right)
    ])


def own_text(obj):
    """The text a control shows of its own (a read-only sample field), if any."""
    try:
        return clean(obj.queryText().getText(0, -1))
    except Exception:
        return None


def find_window(pid, title):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        # the newest such window: a dialog may carry the title of the main window
        found = [w for w in app if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING)]
        if found:
            return found[-1]
    return None


def main():
    pid = int(sys.argv[1])
    title = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("A11Y_TITLE", "")
    window = find_window(pid, title)
    if window is None:
        print("no window %r of process %d" % (title, pid))
        return 2
    controls, labels = [], []
    walk(window, controls, labels)
    boxes = [box for _, _, box in controls]
    unnamed = misnamed = 0
    for obj, role, box in controls:
        name = clean(obj.name)
        expected = None if role in OWN_TEXT or name == own_text(obj) else caption_of(box, role, labels, boxes)
        if not name:
            status = "unnamed"
            unnamed += 1
        elif expected is not None and name != expected:
            status = "misnamed"
            misnamed += 1
        else:
            status = "ok"
        print("%s\t%s\t%s\t%s" % (status, obj.getRoleName(), name, expected or ""))
    print("total %d unnamed %d misnamed %d" % (len(controls), unnamed, misnamed))
    return 1 if unnamed or misnamed else 0


if __name__ == "__main__":
    sys.exit(main())
