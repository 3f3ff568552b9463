"""The window as a screen reader meets it: the real program on a private desktop, reached only
through the accessibility bus, never by object names.

    e2e_accessibility.py PROGRAM

The program, started without being told to join the accessibility bus, joins it once the bus's
status is turned on (IsEnabled, as assistive technology other than a screen reader does) after
its first frame. Every field, caption and button and the result carry a name and a Russian
description; each caption and the control it labels point at each other; the fields, found by
their names, are typed into, and one entered tells of the focus before its selection and one
left nothing of its selection, "Интерполяция" is pressed by its name, and the new result is heard
and read; a failing request is announced as an alert that holds the message, and after OK the
focus is back where it was; the box says it is modal, and OK alone in it has the focus; under
the open box the buttons are not enabled, pressing them through the bus is answered false (never
as done, nor as if the button were gone), and the fields take no edit through their editable
text, no caret move and no selection, each answered false; once OK has closed the box, nothing
has changed. Every process it
starts is ended on the way out, and every wait is bounded.
"""

import collections
import subprocess

from desktop_session import (TITLE, WAIT, Desktop, Failure, accessible_application, children,
                             control, find, has_state, main, press, text_of, type_into,
                             wait_for, watching_status)

FIELDS = ("X1", "X", "X2", "Y1", "Y2")
RESULT = "Результат"
BUTTONS = ("Сброс", "Интерполяция", "Выход")
# Each caption and the control it stands beside, as (role, name).
CAPTIONS = {**{name: ("text", name) for name in FIELDS}, "Y": ("label", RESULT)}
# The window's drawn caption bar is not: the window's own name is the title.
CONTROLS = sorted([("text", name) for name in FIELDS] +
                  [("label", name) for name in CAPTIONS] + [("label", RESULT)] +
                  [("push button", name) for name in BUTTONS])

Heard = collections.namedtuple("Heard", "kind role name data detail1")


class EventLog:
    """The AT-SPI events of the given kinds that reach a listener, as Heard; the source's
    role and name are read when the event arrives, since the source may be gone later."""

    def __init__(self, *kinds):
        import pyatspi
        from gi.repository import GLib

        self.events = []
        self.context = GLib.MainContext.default()
        self.error = GLib.Error
        self.registry = pyatspi.Registry
        self.kinds = kinds
        self.registry.registerEventListener(self.record, *kinds)

    def record(self, event):
        try:
            self.events.append(Heard(event.type, event.source.getRoleName(), event.source.name,
                                     event.any_data, event.detail1))
        except self.error:
            pass

    def wait_for(self, what, heard):
        def probe():
            for _ in range(1000):  # what has arrived, yet never stuck behind a flood
                if not self.context.iteration(False):
                    break
            return next((event for event in self.events if heard(event)), None)

        return wait_for(what, probe)

    def close(self):
        self.registry.deregisterEventListener(self.record, *self.kinds)


def inserted(role, name, text):
    return lambda event: (event.kind, event.role, event.name, event.data) == (
        "object:text-changed:insert", role, name, text)


def walk(root):
    yield root
    for child in children(root):
        yield from walk(child)


def russian(text):
    return any("\u0400" <= c <= "\u04ff" for c in text)


def related(accessible, relation):
    return [(target.getRoleName(), target.name)
            for link in accessible.getRelationSet() if link.getRelationType() == relation
            for target in (link.getTarget(i) for i in range(link.getNTargets()))]


def focused(window, pyatspi):
    return next(((node.getRoleName(), node.name) for node in walk(window)
                 if has_state(node, pyatspi.STATE_FOCUSED)), None)


def check_names_and_descriptions(window):
    def controls():
        found = [node for node in walk(window)
                 if node.getRoleName() in ("text", "label", "push button")]
        return sorted((node.getRoleName(), node.name) for node in found) == CONTROLS and found

    for node in wait_for(f"the controls {CONTROLS}", controls):
        what = f"{node.getRoleName()} '{node.name}'"
        if not russian(node.description):
            raise Failure(f"{what} has no Russian description: {node.description!r}")
    print("accessibility: every control named, with a Russian description")


def check_relations(window, pyatspi):
    for caption, (role, name) in CAPTIONS.items():
        label, labelled = find(window, "label", caption), find(window, role, name)
        if related(label, pyatspi.RELATION_LABEL_FOR) != [(role, name)]:
            raise Failure(f"caption {caption} labels "
                          f"{related(label, pyatspi.RELATION_LABEL_FOR)}, not {role} '{name}'")
        if related(labelled, pyatspi.RELATION_LABELLED_BY) != [("label", caption)]:
            raise Failure(f"{role} '{name}' is labelled by "
                          f"{related(labelled, pyatspi.RELATION_LABELLED_BY)}, not {caption}")
    print("accessibility: every caption tied to its control both ways")


def notification(result, pyatspi):
    """The result label's notification, its one child, as (index, name, showing)."""
    children_of = [child for child in children(result)]
    if len(children_of) != 1 or children_of[0].getRoleName() != "notification":
        raise Failure(f"the result label's children: "
                      f"{[(c.getRoleName(), c.name) for c in children_of]}")
    told = children_of[0]
    return (told.getIndexInParent(), told.name, has_state(told, pyatspi.STATE_SHOWING))


def check_focus_told_first(fields, heard):
    """Entering a field, the focus is told first and the selection the field takes after it,
    as a native field tells them; the field left tells nothing of losing its selection."""
    watched = ("object:state-changed:focused", "object:text-selection-changed",
               "object:text-caret-moved")
    for left, entered in (("X1", "X"), ("X", "X1")):
        start = len(heard.events)
        fields[entered].queryComponent().grabFocus()
        heard.wait_for(f"{entered}'s selection told", lambda event: (
            (event.kind, event.name) == ("object:text-selection-changed", entered)
            and heard.events.index(event) >= start))
        told = [(event.kind, event.name, event.detail1) for event in heard.events[start:]
                if event.kind in watched and event.name in (left, entered)]
        focus = ("object:state-changed:focused", entered, 1)
        if (focus not in told or any(name == entered for _, name, _ in told[:told.index(focus)])
                or any(kind != watched[0] for kind, name, _ in told if name == left)):
            raise Failure(f"from {left} to {entered} the bus was told {told}")
    print("accessibility: a field entered tells of the focus, then of its selection")


def check_box_read_once(box, message, pyatspi):
    """The box holds its message once, and nothing that is not showing."""
    parts = list(walk(box))[1:]
    reading = [(p.getRoleName(), p.name) for p in parts if message in p.name]
    hidden = [(p.getRoleName(), p.name) for p in parts if not has_state(p, pyatspi.STATE_SHOWING)]
    if len(reading) != 1 or hidden:
        raise Failure(f"the box reads its message in {reading}; not showing: {hidden}")


def check_box_focus_and_modality(box, pyatspi):
    """The box says it is modal, and only OK, of all its parts, has the focus: a screen reader
    that joins while the box is up lands there."""
    if not has_state(box, pyatspi.STATE_MODAL):
        raise Failure("the error box does not report itself modal")
    focused = [(p.getRoleName(), p.name, has_state(p, pyatspi.STATE_FOCUSABLE))
               for p in walk(box) if has_state(p, pyatspi.STATE_FOCUSED)]
    if focused != [("push button", "OK", True)]:
        raise Failure(f"in the box {focused} report the focus (role, name, focusable)")


def refused_under_box(window, pyatspi):
    """Under the open box the window's buttons are not enabled, and pressing them through
    the bus, as a screen reader or voice control would, is refused; so are edits, caret moves
    and selections in the fields, each answered false. Gives the fields' texts as they were,
    for `nothing_changed_under_box` once the box has closed."""
    from gi.repository import GLib

    for name in BUTTONS:
        button = find(window, "push button", name)
        if has_state(button, pyatspi.STATE_ENABLED) or has_state(button, pyatspi.STATE_SENSITIVE):
            raise Failure(f"'{name}' reports itself enabled under the box")
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        # Refused: answered False, as an edit is, never as done nor as if the button were gone
        # (a D-Bus error), and the button still there to be read.
        try:
            answer = action.doAction(names.index("Press") if "Press" in names else 0)
        except GLib.Error as error:
            answer = error.message
        if answer is not False:
            raise Failure(f"pressing '{name}' under the box answered {answer!r}")
        if (button.getRoleName(), button.name) != ("push button", name):
            raise Failure(f"after the press '{name}' reads {button.getRoleName()!r}, "
                          f"{button.name!r}")
    # Edits as a screen reader or voice input makes them, which the keyboard could not.
    typed = {name: text_of(find(window, "text", name)) for name in ("X1", "X", "X2")}
    for name in typed:
        field = find(window, "text", name)
        editable, text = field.queryEditableText(), field.queryText()
        answers = {"setTextContents": editable.setTextContents("9"),
                   "insertText": editable.insertText(0, "9", 1),
                   "deleteText": editable.deleteText(0, 1),
                   "setCaretOffset": text.setCaretOffset(0),
                   "setSelection": text.setSelection(0, 0, 1),
                   "addSelection": text.addSelection(0, 1),
                   "removeSelection": text.removeSelection(0)}
        if any(answer is not False for answer in answers.values()):
            raise Failure(f"{name} under the box answered {answers}")
        if text.getNSelections() != 0:
            raise Failure(f"{name} under the box took a selection: {text.getSelection(0)}")
    return typed


def nothing_changed_under_box(app, root, window, result, shown, typed):
    """Once the box has closed: the presses under it ended nothing, opened no second box and
    changed neither the result nor the fields. A press taken would have clicked 100 ms after
    it, and OK's own press, made after them, clicks 100 ms after it: with the box closed,
    any such click has come."""
    if app.poll() is not None:
        raise Failure(f"a press under the box ended the program ({app.returncode})")
    boxes = [node for node in children(root) if (node.getRoleName(), node.name) == ("alert", TITLE)]
    if boxes:
        raise Failure(f"{len(boxes)} error boxes after the box's OK")
    if text_of(result) != shown:
        raise Failure(f"a press under the box changed the result to {text_of(result)!r}")
    edited = {name: text_of(find(window, "text", name)) for name in typed}
    if edited != typed:
        raise Failure(f"edits under the box changed the fields from {typed} to {edited}")
    print("accessibility: under the box the buttons are not enabled, presses are refused and"
          " the fields take no edit, caret move or selection, each refusal answered false,"
          " every control still there")


def inside(program, scratch):
    with Desktop(scratch) as desktop:
        drive(desktop, program)


def drive(desktop, program):
    import pyatspi

    # Listening before the program starts, as a screen reader that is already running does.
    # Qt's bridge asks for the listeners as it starts and only then follows new ones: a
    # listener that registers in that instant is told nothing, and hears no window event.
    heard = EventLog("object:text-changed:insert", "window:activate",
                     "object:state-changed:showing", "object:state-changed:focused",
                     "object:text-selection-changed", "object:text-caret-moved")
    try:
        # The program joins the bus once assistive technology other than a screen reader, as
        # this test is, turns the bus's status on, after the program's first frame.
        app = desktop.launch(program, accessible=False)
        wait_for("the program to watch the bus's status", lambda: watching_status(app.pid))
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                        "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set",
                        "org.a11y.Status", "IsEnabled", "<true>"],
                       capture_output=True, timeout=WAIT, check=True)
        root = accessible_application()
        window = control(root, "frame", TITLE)
        check_names_and_descriptions(window)
        check_relations(window, pyatspi)

        fields = {name: control(window, "text", name) for name in FIELDS}
        result = control(window, "label", RESULT)
        interpolate = control(window, "push button", "Интерполяция")
        wait_for("the focus in X1", lambda: focused(window, pyatspi) == ("text", "X1"))
        check_focus_told_first(fields, heard)
        request = dict(zip(FIELDS, ("1", "3,5", "6", "0", "1")))
        for name, text in request.items():
            type_into(fields[name], text)
            heard.wait_for(f"{name} announcing {text!r}", inserted("text", name, text))
        press(interpolate)
        heard.wait_for("the new result announced", inserted("label", RESULT, "0,5"))
        if text_of(result) != "0,5":
            raise Failure(f"the result reads {text_of(result)!r}")
        told = (0, f"{RESULT} 0,5", True)
        wait_for(f"the notification {told}", lambda: notification(result, pyatspi) == told)
        print("accessibility: typed, pressed and heard the result 0,5")

        type_into(fields["X2"], request["X1"])
        if fields["X1"].queryText().setCaretOffset(0) is not True:
            raise Failure("X1 refused a caret move with no box up")
        focus = wait_for("a control with the focus", lambda: focused(window, pyatspi))
        press(interpolate)
        alert = heard.wait_for("the error box announced as an alert", lambda event: (
            (event.role, event.name) == ("alert", TITLE)
            and (event.kind == "window:activate" or event.detail1 == 1)))
        box = control(root, "alert", TITLE)
        control(box, "label", "Floating point division by zero.")
        check_box_read_once(box, "Floating point division by zero.", pyatspi)
        untold = (0, "", False)
        wait_for("the notification withdrawn under the box",
                 lambda: notification(result, pyatspi) == untold)
        ok = control(box, "push button", "OK")
        wait_for("the focus on OK", lambda: has_state(ok, pyatspi.STATE_FOCUSED))
        check_box_focus_and_modality(box, pyatspi)
        print("accessibility: the box is modal, and OK alone in it has the focus")
        shown = text_of(result)
        typed = refused_under_box(window, pyatspi)
        press(ok)
        wait_for("the error box to close", lambda: find(root, "alert", TITLE) is None)
        nothing_changed_under_box(app, root, window, result, shown, typed)
        wait_for(f"the focus back on {focus}", lambda: focused(window, pyatspi) == focus)
        if text_of(result) != "0,5":
            raise Failure(f"the failure changed the result: {text_of(result)!r}")
        print(f"accessibility: the failure was an alert ({alert.kind}), its message read once;"
              " the focus came back")

        type_into(fields["X2"], request["X2"])
        press(interpolate)
        wait_for(f"the notification {told}", lambda: notification(result, pyatspi) == told)
        press(control(window, "push button", "Сброс"))
        wait_for("the notification withdrawn after Reset",
                 lambda: notification(result, pyatspi) == untold and text_of(result) == " ")
        print("accessibility: the result's notification, the label's child, shows only while"
              " the label shows that result")

        press(control(window, "push button", "Выход"))
        code = app.wait(timeout=WAIT)
        if code != 0:
            raise Failure(f"exit code {code}")
    finally:
        heard.close()


if __name__ == "__main__":
    main("accessibility", inside, __doc__)
