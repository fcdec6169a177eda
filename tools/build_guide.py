#!/usr/bin/env python3
"""Builds one language of the user guide: docs/guide/<lang>.md to
<out>/index.html, with the stylesheet inlined and the screenshots of
docs/guide/images/<lang> copied to <out>/images. Uses Python-Markdown
(Debian python3-markdown)."""

import pathlib
import shutil
import sys

import markdown

TITLES = {"en": "Tesselo 3 — User Guide", "ru": "Tesselo 3 — Руководство пользователя"}
CONTENTS = {"en": "Contents", "ru": "Содержание"}

PAGE = """<!DOCTYPE html>
<html lang="{lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
{style}
</style>
</head>
<body>
<nav class="toc"><h2>{contents}</h2>
{toc}
</nav>
<main>
{body}
</main>
</body>
</html>
"""


def main() -> int:
    if len(sys.argv) != 4:
        print("usage: build_guide.py LANG GUIDE_SOURCE_FOLDER OUT_FOLDER", file=sys.stderr)
        return 2
    lang, source, out = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    converter = markdown.Markdown(extensions=["tables", "toc", "attr_list", "fenced_code"],
                                  extension_configs={"toc": {"toc_depth": "2-3"}})
    body = converter.convert((source / f"{lang}.md").read_text(encoding="utf-8"))
    page = PAGE.format(lang=lang, title=TITLES[lang], contents=CONTENTS[lang], toc=converter.toc, body=body,
                       style=(source / "guide.css").read_text(encoding="utf-8"))
    out.mkdir(parents=True, exist_ok=True)
    images = out / "images"
    if images.exists():
        shutil.rmtree(images)
    shutil.copytree(source / "images" / lang, images)
    # Written to a temporary name first, so a failed build leaves no half page.
    target = out / "index.html"
    temporary = out / "index.html.part"
    temporary.write_text(page, encoding="utf-8")
    temporary.replace(target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
