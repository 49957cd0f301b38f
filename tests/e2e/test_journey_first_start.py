"""A first start in a fresh directory, as a new player goes: the language screen, English,
the instructions in English, the language again and German, the instructions in German, the
top ten with its default table (German), and quitting from the menu. Checked on screen with
the game's own fonts and in the files: no table file is made by looking at the table."""
import os

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import (LARGE, MEDIUM, SMALL, Datafile, Texts, click_through, english_menu,
                     wait_capture)
from startup_rows import ROW

build = build_dir_from_argv()
check = Checks()


data = Datafile(build)

PAGES = {
    "en": [("The Story", None), ("The Mission", "Gamecontrols:")],
    "de": [("Die Geschichte", None), ("Die Mission", "Spielbedienung:")],
}
# The default table as the German table screen shows it: name, score, details.
DEFAULT_ROWS = ([("Kai.Zornberg........", 49000, "Schwierigkeit:Schwer  Trefferquote: 85%  Welle: 25"),
                 ("Kai.Zornberg........", 35000, "Schwierigkeit:Normal  Trefferquote: 65%  Welle: 28"),
                 ("Kai.Zornberg........", 14000, "Schwierigkeit:Leicht  Trefferquote: 60%  Welle: 30")]
                + [("." * 20, 0, "Schwierigkeit:Leicht  Trefferquote:  0%  Welle:  1")] * 7)


def page_shown(texts, title, first_instruction):
    def shown(img):
        ok = texts.shown((img, data), LARGE, (71, 135), "c", 320, 10, title)
        if first_instruction:
            ok = ok and texts.shown((img, data), SMALL, (71, 31), "l", 20, 150, first_instruction)
        return ok
    return shown


def instructions(g, texts, language, menu_item3):
    (story, _), (mission, first) = PAGES[language]
    wait_capture(g, page_shown(texts, story, None), "%s page %r" % (language, story))
    click_through(g, page_shown(texts, story, None), page_shown(texts, mission, first),
                  "%s page %r" % (language, mission))
    click_through(g, page_shown(texts, mission, first), menu_shown(texts, menu_item3),
                  "menu after the %s pages" % language)


def menu_shown(texts, item3):
    def shown(img):
        return any(texts.shown((img, data), LARGE, (c, 31), "c", 320, 330, item3, share=0.7)
                   for c in (16, 25))
    return shown


with Game(build, windowed=True, sound=False, start=False) as g, Texts(build) as texts:
    check(sorted(os.listdir(g.workdir)) == ["ZRNKDAT2.DAT", "allegro.cfg"],
          "fresh directory holds %r" % os.listdir(g.workdir))
    g.start()
    try:
        english_menu(g, data, texts)
        g.key("3")
        instructions(g, texts, "en", "Instructions")

        g.key("l")
        wait_capture(g, lambda i: i.pixel(320, 169) == data.rgb(15), "language screen again")
        g.key("1")
        wait_capture(g, menu_shown(texts, "Spielanleitung"), "German menu")
        g.key("3")
        instructions(g, texts, "de", "Spielanleitung")

        g.key("4")

        def table_shown(img):
            if not texts.shown((img, data), LARGE, (71, 135), "c", 320, 15, "Top 10"):
                return False
            for i, (name, score, details) in enumerate(DEFAULT_ROWS):
                r = 35 * i
                if not (texts.shown((img, data), LARGE, (33, 31), "r", 48, 84 + r, "%d." % (i + 1))
                        and texts.shown((img, data), MEDIUM, (15, 31), "l", 50, 80 + r, name)
                        and texts.shown((img, data), SMALL, (71, 31), "l", 50, 94 + r, details)
                        and texts.shown((img, data), LARGE, (71, 31), "l", 490, 80 + r,
                                        str(score))):
                    return False
            return True

        wait_capture(g, table_shown, "default top-ten table")
        check(not os.path.exists(g.path("TOPTEN2.DAT")), "looking at the table wrote TOPTEN2.DAT")
        check("Score reset." in g.log_lines(), "no \"Score reset.\" logged for the default table")
        click_through(g, table_shown, menu_shown(texts, "Spielanleitung"), "menu after the table")
        g.key("Escape")
        status = g.wait_exit(20)
        check(status == 0, "exit status %r" % status)
    except HarnessError as e:
        check(False, str(e))
        g.capture().save(os.path.join(g._private, "failed.png"))
        os.environ["ZARNOK_E2E_KEEP"] = "1"
    entries = g.log_lines()
    check(entries[:1] == [ROW[21]] and entries[-1:] == [ROW[22]],
          "log does not run from opening to closing line: %r" % (entries[:1] + entries[-1:]))
    check(sorted(os.listdir(g.workdir)) == ["DEBUG.TXT", "ZRNKDAT2.DAT", "allegro.cfg"],
          "files after the first start: %r" % sorted(os.listdir(g.workdir)))

check.finish("first start journey: ok")
