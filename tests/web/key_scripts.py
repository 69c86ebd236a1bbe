"""The replay tool's key scripts as the browser's events: each key as the keydown a keyboard with the
US layout would give (Cyrillic letters as a Russian layout gives them), each click as a press and a
release of the left button at the middle of its cell, each wheel notch as a wheel event there."""

# The keys of the script by their names in the browser.
NAMED = {
    "Enter": "Enter", "Esc": "Escape", "Tab": "Tab", "BS": "Backspace", "Del": "Delete", "Ins": "Insert",
    "Home": "Home", "End": "End", "Left": "ArrowLeft", "Right": "ArrowRight", "Up": "ArrowUp",
    "Down": "ArrowDown", "PgUp": "PageUp", "PgDn": "PageDown", "Space": " ",
}
for _n in range(1, 13):
    NAMED["F%d" % _n] = "F%d" % _n

PUNCTUATION_CODES = {
    "-": "Minus", "_": "Minus", "=": "Equal", "+": "Equal", "[": "BracketLeft", "{": "BracketLeft",
    "]": "BracketRight", "}": "BracketRight", "\\": "Backslash", "|": "Backslash", ";": "Semicolon",
    ":": "Semicolon", "'": "Quote", '"': "Quote", "`": "Backquote", "~": "Backquote", ",": "Comma",
    "<": "Comma", ".": "Period", ">": "Period", "/": "Slash", "?": "Slash", " ": "Space",
}
SHIFTED_DIGITS = ")!@#$%^&*("


class ScriptError(Exception):
    pass


def code_of(ch):
    """The `code` of the key that types `ch` on the US layout ('' for letters of other scripts)."""
    if "a" <= ch.lower() <= "z" and ch.isascii():
        return "Key" + ch.upper()
    if "0" <= ch <= "9":
        return "Digit" + ch
    if ch in SHIFTED_DIGITS:
        return "Digit" + str(SHIFTED_DIGITS.index(ch))
    return PUNCTUATION_CODES.get(ch, "")


def key_event(key, code, shift=False, ctrl=False, alt=False):
    return {"type": "key", "key": key, "code": code, "shift": shift, "ctrl": ctrl, "alt": alt}


def bracket(body, line):
    """The events of one <...> token; [] for <Screen>; ("state",) for <State>."""
    if body == "Screen":
        return []
    if body == "State":
        return [{"type": "state"}]
    if body.startswith("Picture "):
        return [{"type": "picture-file"}]
    for name, kind in (("Click ", "click"), ("WheelUp ", "wheel-up"), ("WheelDown ", "wheel-down")):
        if body.startswith(name):
            parts = body[len(name):].split()
            if len(parts) != 2:
                raise ScriptError("bad token <%s> on line %d" % (body, line))
            return [{"type": kind, "row": int(parts[0]), "col": int(parts[1])}]
    shift = ctrl = alt = False
    name = body
    while len(name) > 2 and name[1] == "-" and name[0] in "SCA":
        shift, ctrl, alt = shift or name[0] == "S", ctrl or name[0] == "C", alt or name[0] == "A"
        name = name[2:]
    if name in NAMED:
        key = NAMED[name]
        return [key_event(key, "Space" if key == " " else key, shift, ctrl, alt)]
    if len(name) == 1:
        return [key_event(name, code_of(name), shift or name != name.lower(), ctrl, alt)]
    raise ScriptError("unknown token <%s> on line %d" % (body, line))


def events(script):
    """The browser events of a key script, in order."""
    out, i, line = [], 0, 1
    while i < len(script):
        c = script[i]
        if c == "\n":
            line += 1
            i += 1
        elif c in " \t\r":
            i += 1
        elif c == "#":
            while i < len(script) and script[i] != "\n":
                i += 1
        elif c == '"':
            i += 1
            text = ""
            while i < len(script):
                if script[i] == "\\" and i + 1 < len(script) and script[i + 1] in '"\\':
                    text += script[i + 1]
                    i += 2
                elif script[i] == '"':
                    i += 1
                    break
                else:
                    line += script[i] == "\n"
                    text += script[i]
                    i += 1
            for ch in text:
                if ch == "\r":
                    out.append(key_event("Enter", "Enter"))
                elif ch == "\b":
                    out.append(key_event("Backspace", "Backspace"))
                elif ch == "\t":
                    out.append(key_event("Tab", "Tab"))
                elif ch == "\x1b":
                    out.append(key_event("Escape", "Escape"))
                else:
                    out.append(key_event(ch, code_of(ch), ch != ch.lower()))
        elif c == "<":
            j = i + 1
            while j + 1 < len(script) and script[j] in "SCA" and script[j + 1] == "-":
                j += 2
            if j < len(script) and script[j] == ">":
                j += 1
            close = script.find(">", j)
            if close < 0:
                raise ScriptError("unclosed token on line %d" % line)
            out += bracket(script[i + 1:close], line)
            i = close + 1
        else:
            raise ScriptError("unknown token on line %d" % line)
    return out
