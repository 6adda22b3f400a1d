#!/usr/bin/env python3
"""Reads `swaymsg -t get_tree` on standard input and prints one line for each
window: pid, app id, the content's x, y, width and height in layout pixels,
the border, then the title (the rest of the line)."""
import json
import sys


def views(node):
    if node.get("type") in ("con", "floating_con") and node.get("pid"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


for view in views(json.load(sys.stdin)):
    rect, inner = view["rect"], view["window_rect"]
    print(view["pid"], view.get("app_id") or "-", rect["x"] + inner["x"], rect["y"] + inner["y"],
          inner["width"], inner["height"], view.get("border") or "-", view.get("name") or "")
