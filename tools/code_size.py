#!/usr/bin/env python3
"""Lists the source files longer than a limit and the functions longer than a limit, so a review
can see what has grown past what one reading holds.

  tools/code_size.py [--file-limit 300] [--function-limit 60] [DIR ...]   (default: src)

A function is a brace block at namespace or class scope whose header has a parameter list; its
length runs from the header's first line to the closing brace. Comments, string literals and
preprocessor lines are blanked first, so their braces do not count.
"""
import argparse
import pathlib
import re

NOT_A_FUNCTION = re.compile(
    r"^\s*(if|for|while|switch|catch|do|else|namespace|class|struct|union|enum|extern)\b")


def blank(text):
    """The text with comments, string and character literals and preprocessor lines blanked,
    newlines kept so that line numbers still hold."""
    out, i, n = [], 0, len(text)
    while i < n:
        line_start = text.rfind("\n", 0, i) + 1
        if text.startswith("//", i) or (text[i] == "#" and not text[line_start:i].strip()):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif text.startswith('R"', i) and (m := re.match(r'R"([^(]*)\(', text[i:])):
            close = text.find(")" + m.group(1) + '"', i)
            end = n if close < 0 else close + len(m.group(1)) + 2
        elif text[i] in "\"'":
            end = i + 1
            while end < n and text[end] != text[i] and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end += 1
        else:
            out.append(text[i])
            i += 1
            continue
        out.append(re.sub(r"[^\n]", " ", text[i:end]))
        i = end
    return "".join(out)


def functions(path):
    """(length, name, first line) of every function defined in the file."""
    text = blank(path.read_text(errors="replace"))
    open_blocks = []  # per open brace: None, or (name, first line) for a function body
    header_start = 0
    found = []
    for i, c in enumerate(text):
        in_function = any(b is not None for b in open_blocks)
        if c == "{":
            header = text[header_start:i]
            is_function = (not in_function and ")" in header and not NOT_A_FUNCTION.match(header)
                           and "=" not in header.split("(")[0])
            if is_function:
                names = re.findall(r"([~\w:<>]+)\s*\(", header)
                first = text.count("\n", 0, header_start + len(header) - len(header.lstrip())) + 1
                open_blocks.append((names[0] if names else "?", first))
            else:
                open_blocks.append(None)
            header_start = i + 1
        elif c == "}":
            if open_blocks and (block := open_blocks.pop()) is not None:
                name, first = block
                found.append((text.count("\n", 0, i) + 1 - first + 1, name, first))
            header_start = i + 1
        elif c == ";" and not in_function:
            header_start = i + 1
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--file-limit", type=int, default=300)
    parser.add_argument("--function-limit", type=int, default=60)
    parser.add_argument("dirs", nargs="*", default=["src"])
    args = parser.parse_args()
    files = sorted(p for d in args.dirs for p in pathlib.Path(d).rglob("*")
                   if p.suffix in (".h", ".cpp"))
    print(f"files over {args.file_limit} lines:")
    for p in files:
        lines = p.read_text(errors="replace").count("\n")
        if lines > args.file_limit:
            print(f"  {lines:5}  {p}")
    print(f"functions over {args.function_limit} lines:")
    for p in files:
        for length, name, line in functions(p):
            if length > args.function_limit:
                print(f"  {length:5}  {p}:{line}  {name}")


if __name__ == "__main__":
    main()
