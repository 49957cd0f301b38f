"""The top-ten table as a player meets it: a game ended with points earned by shooting a saucer,
the name typed at the prompt, the table showing it, TOPTEN2.DAT holding it, and the main
menu's Top 10 item showing the same table again."""
import os
import struct
import time

from focus import OtherWindow
from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import (LARGE, MEDIUM, Datafile, Player, Texts, english_menu, request_dump,
                     start_game, wait_capture, click)

build = build_dir_from_argv()
check = Checks()

# X keysyms. No key twice in a row: a starved Xvfb can stamp a release and the next press of one
# key with the same time, which X clients take for the key held down, not pressed twice.
TYPED = ["Z", "e", "d", "space", "K", "o", "r", "n"]
STORED = "Zed.Korn............"
ROW_Y = 35


def read_table(path):
    with open(path, "rb") as f:
        blob = f.read()
    rows = []
    for i in range(len(blob) // 36):
        rec = blob[36 * i:36 * i + 36]
        score, difficulty, ratio, wave = struct.unpack("<iifi", rec[20:36])
        rows.append((rec[:20].decode("latin-1"), score, difficulty, ratio, wave))
    return blob, rows


def hud_score(texts, dump):
    return texts.read_number(dump, LARGE, (71, 31), 630, 20) or 0


with Game(build, windowed=True) as g, Texts(build) as texts:
    data = Datafile(build)
    english_menu(g, data, texts)
    start_game(g)

    # Earn points as a player would: aim at the saucers seen in F12 dumps until the score moves.
    player = Player(g, data, bombs=False)
    deadline = time.time() + 120
    score_seen = 0
    while score_seen <= 0:
        if time.time() > deadline:
            raise HarnessError("no saucer shot down within 120 s (%d shots)" % player.shots)
        dump = player.step()
        score_seen = hud_score(texts, dump)
    print("HUD score %d after %d shots" % (score_seen, player.shots))

    g.key("Escape")  # abandon the game; the name entry follows the end countdown
    prompt = wait_capture(g, lambda i: texts.shown((i, data), LARGE, (71, 31), "c", 320, 140,
                                                   "Give me your name:", share=0.9),
                          "name prompt", timeout=30)
    check(not os.path.exists(g.path("TOPTEN2.DAT")), "TOPTEN2.DAT written before the name")

    g.key(*TYPED)
    typed = wait_capture(g, lambda i: texts.shown((i, data), LARGE, (15, 31), "c", 320, 240,
                                                  STORED, share=0.9), "typed name in the band")
    # Away to another window and back: the prompt and the name typed so far are still there.
    game_window = g.window()
    away = OtherWindow(g)
    away.focus()
    g.wait_looked()  # the game has had the focus change
    g._x("xdotool", "windowfocus", "--sync", game_window)
    away.close()
    wait_capture(g, lambda i: i.data == typed.data, "name entry whole after switching back")
    g.key("Return")
    g.wait_for_log("Score save.", timeout=15)

    blob, rows = read_table(g.path("TOPTEN2.DAT"))
    check(len(blob) == 360, "TOPTEN2.DAT has %d bytes" % len(blob))
    mine = [i for i, r in enumerate(rows) if r[0] == STORED]
    if check(len(mine) == 1, "typed name not in the file once: %r" % [r[0] for r in rows]):
        rank = mine[0]
        name, score, difficulty, ratio, wave = rows[rank]
        check(score >= score_seen > 0, "stored score %d, HUD showed %d" % (score, score_seen))
        check(difficulty in (1, 2, 3), "stored difficulty %d" % difficulty)
        check(0.0 <= ratio <= 1.0, "stored hit ratio %r" % ratio)
        check(wave >= 1, "stored wave %d" % wave)
        # Ranked against the default table: below every row that scored more.
        check(all(r[1] >= score for r in rows[:rank]) and all(r[1] < score for r in rows[rank + 1:])
              , "rank %d in %r" % (rank, [r[1] for r in rows]))
        check(texts.shown((prompt, data), LARGE, (86, 31), "c", 320, 50,
                          "With your score of %d" % score, share=0.9), "prompt's score")
        check(texts.shown((prompt, data), LARGE, (86, 31), "c", 320, 80,
                          "You've entered Top-Ten at position %d" % (rank + 1), share=0.9),
              "prompt's position")

        y = 80 + ROW_Y * rank
        after = wait_capture(g, lambda i: texts.shown((i, data), MEDIUM, (15, 31), "l", 50, y,
                                                      STORED, share=0.9), "name in the table")
        check(texts.shown((after, data), LARGE, (71, 31), "l", 490, y, "%d" % score, share=0.9),
              "score beside the name")

        click(g, 320, 300)
        # Back in the menu: its Top 10 item loads the file and shows the same picture.
        wait_capture(g, lambda i: not texts.shown((i, data), MEDIUM, (15, 31), "l", 50, y,
                                                  STORED, share=0.9), "menu after the table")
        loads = g.log_lines().count("Score load.")
        g.key("4")
        again = wait_capture(g, lambda i: texts.shown((i, data), MEDIUM, (15, 31), "l", 50, y,
                                                      STORED, share=0.9), "Top 10 from the menu")
        check(g.log_lines().count("Score load.") == loads + 1, "the menu's table was not loaded")
        check(again.data == after.data, "the menu's table differs from the one after the game")
        click(g, 320, 300)

    check(read_table(g.path("TOPTEN2.DAT"))[0] == blob, "viewing the table changed the file")
    status = g.quit(timeout=60)
    check(status == 0, "exit status %r" % status)

check.finish("topten: ok")
