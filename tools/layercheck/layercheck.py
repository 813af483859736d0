#!/usr/bin/env python3
"""Checks that the includes under src/ point one way.

Every folder of src/ has a layer; a file may include only headers of its own or a lower layer, by a
path from src/ ("core/GameRoot.h"), and no two folders may include each other, directly or through
others. The engine, the lowest layer, therefore knows nothing of the game.

Above the foundation the game's files are of two kinds. Rules (managers, their records, the game
root) form one layer: a rule may include the header of any other rule, whichever folder it sits in,
because managers call each other directly. Views (panels, list items, world objects, anything that
draws) may include any rule, and other views by the folder layers. A rule never includes a view: it
announces what changed through a signal, or asks the screens through a request.

usage: layercheck.py [--known FILE] [SRC_DIR]     exit 0 when clean, 1 with one line per fault

--known names faults still waiting for their fix, one line each as printed; a listed fault that no
longer occurs is itself a fault, so the list only shrinks.
"""
import os
import re
import sys

# Lowest first; folders on one line share a layer.
LAYERS = [
    ["engine"],
    ["base"],
    ["save", "Scripts"],
    ["core"],
    ["services"],
    ["sdk"],
    ["ui"],
    ["game"],
    ["rewards"],
    ["tasks"],
    ["staff"],
    ["production"],
    ["bathhouse"],
    ["orders"],
    ["masterchef"],
    ["events"],
    ["shop"],
    ["app"],
]
LAYER_OF = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
# Below this layer everything is foundation: strict layers, no game rules.
FOUNDATION = {"engine", "base", "save", "Scripts"}
# Files that draw although their names do not say so.
VIEW_NAMES = {"UIManager", "UIBase", "PopTips", "UiHooks", "PanelLinks", "LocalSdk", "MoveList",
              "RelaxationMap", "RelaxaFlow", "StaffViews", "RectGuidanceController"}
# Records whose names look like views.
RULE_NAMES = {"RedeItem"}
VIEW_PATTERN = re.compile(r"(Panel|Item|_item|Obj|Style|Look|Group|View|Views|Screen)$")
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(src, path):
    rel = os.path.relpath(path, src).replace(os.sep, "/")
    return "app" if "/" not in rel else rel.split("/", 1)[0]  # src/main.cpp belongs to the app


def is_view(rel):
    """A view: a file of the game that draws (its folder is above the foundation)."""
    folder = rel.split("/", 1)[0] if "/" in rel else "app"
    if folder in FOUNDATION or folder == "app":
        return folder == "app"
    stem = os.path.splitext(os.path.basename(rel))[0]
    if stem in RULE_NAMES:
        return False
    return stem in VIEW_NAMES or bool(VIEW_PATTERN.search(stem)) or "Panel" in stem


def is_rule(rel):
    folder = rel.split("/", 1)[0] if "/" in rel else "app"
    return folder not in FOUNDATION and folder != "app" and not is_view(rel)


def check(src):
    faults = []
    edges = {}  # folder -> {included folder: first "file:line" that does it}
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_EXTENSIONS):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            folder = folder_of(src, path)
            if folder not in LAYER_OF:
                faults.append(f"src/{rel}: folder '{folder}' has no layer (add it to tools/layercheck)")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    where = f"src/{rel}:{number}"
                    if "/" not in target or not os.path.isfile(os.path.join(src, target)):
                        faults.append(f'{where}: "{target}" is not a path from src/')
                        continue
                    to = target.split("/", 1)[0]
                    if to not in LAYER_OF:
                        faults.append(f'{where}: "{target}" is in folder \'{to}\', which has no layer')
                        continue
                    if is_rule(rel) and is_view(target):
                        faults.append(f'{where}: the rule {rel} includes the view "{target}"')
                        continue
                    if is_rule(target) and (is_rule(rel) or is_view(rel)):
                        continue  # rules are one layer, reached from any rule or view
                    if LAYER_OF[to] > LAYER_OF[folder]:
                        faults.append(f'{where}: {folder} includes "{target}" of the higher layer {to}')
                    if to != folder:
                        edges.setdefault(folder, {}).setdefault(to, where)
    faults += cycles(edges)
    return faults


def cycles(edges):
    faults, state, stack = [], {}, []

    def visit(folder):
        state[folder] = "open"
        stack.append(folder)
        for to in sorted(edges.get(folder, {})):
            if state.get(to) == "open":
                loop = stack[stack.index(to):] + [to]
                steps = ", ".join(edges[a][b] for a, b in zip(loop, loop[1:]))
                faults.append("folders include each other: " + " -> ".join(loop) + f" ({steps})")
            elif to not in state:
                visit(to)
        stack.pop()
        state[folder] = "done"

    for folder in sorted(edges):
        if folder not in state:
            visit(folder)
    return faults


def main():
    args = sys.argv[1:]
    known = set()
    if len(args) >= 2 and args[0] == "--known":
        with open(args[1], encoding="utf-8") as f:
            known = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        known_file, args = args[1], args[2:]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    found = check(os.path.normpath(src))
    faults = [fault for fault in found if fault not in known]
    faults += [f"{known_file}: fixed, remove this line: {fault}" for fault in sorted(known - set(found))]
    for fault in faults:
        print(fault)
    if faults:
        print(f"layercheck: {len(faults)} include fault(s)", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
