"""zarnok.exe's sound under Wine: Allegro's DirectSound driver, which Wine plays through ALSA,
here into ALSA's file sink (as tests/e2e/test_sound.py captures the Linux game). The sound card
is found ("Soundcard ready."), the menu is silent, and a game plays its music (its third and
fourth second, after the wave's opening effect) at about the Linux game's level: an RMS above
the Linux test's floor of 500 (about 1400 here), and far below the 16000 that samples read with
the wrong sign or size come out at. Like the Linux sink, this one takes samples faster than the
clock, so stretches are marked by the capture's size."""
import array
import math
import os
import sys
import time

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks, HarnessError

build, win_dir = win_dir_from_argv()
check = Checks()


RATE = 44100
FRAME = 4  # bytes of a stereo frame of 16-bit samples


class SoundGame(WineGame):
    def _alsa_config(self):
        # Wine would open the sink in a format of its own choosing (32-bit float at 48000 Hz
        # here, which the file's header cannot tell from integers); ALSA's plug converts every
        # sample to 16-bit signed stereo at 44100 Hz before the file.
        path = os.path.join(self._private, "asound.conf")
        self.audio_path = os.path.join(self._private, "audio.raw")
        with open(path, "w") as f:
            f.write('pcm.zarnoksink { type file; slave.pcm "null"; file "%s"; format "raw" }\n'
                    'pcm.!default { type plug; slave { pcm "zarnoksink"; format S16_LE; '
                    'rate %d; channels 2 } }\n' % (self.audio_path, RATE))
        return "/usr/share/alsa/alsa.conf:" + path

    def size(self):
        try:
            return os.path.getsize(self.audio_path) // FRAME * FRAME
        except FileNotFoundError:
            return 0

    def wait_growth(self, seconds, timeout=30):
        target = self.size() + int(seconds * RATE) * FRAME
        deadline = time.time() + timeout
        while self.size() < target:
            if time.time() > deadline:
                raise HarnessError("the capture stopped growing at %d bytes" % self.size())
            time.sleep(0.02)
        return target

    def rms(self, begin, end):
        """RMS of both channels together between two offsets of the capture."""
        with open(self.audio_path, "rb") as f:
            f.seek(begin)
            blob = f.read(max(0, end - begin) // FRAME * FRAME)
        a = array.array("h")
        a.frombytes(blob)
        if sys.byteorder != "little":
            a.byteswap()
        return math.sqrt(sum(v * v for v in a) / len(a)) if a else 0.0


with SoundGame(build, win_dir, windowed=True, sound="file") as g:
    try:
        g.wait_for_log("Datafiles ready.", timeout=120)
        check("Soundcard ready." in g.log_lines(), "no sound card: %r"
              % [l for l in g.log_lines() if "ound" in l])
        g.wait_window(timeout=60)
        time.sleep(1.0)
        g.key("2")
        g.wait_growth(1.0)
        menu = g.size()
        g.key("1")
        g.wait_for_log("a) DUMB plyr:", timeout=30)
        # The wave's opening effect sounds over the first second; then the music alone.
        g.wait_growth(2.0)
        started = g.size()
        later = g.wait_growth(2.0)
        quiet, music = g.rms(0, menu), g.rms(started, later)
        print("menu RMS %.1f over %.1f s, the game's third and fourth second %.0f"
              % (quiet, menu / FRAME / RATE, music))
        check(quiet < 20, "the menu is not silent (RMS %.1f)" % quiet)
        check(music > 500, "no music in the game's third and fourth second (RMS %.0f)" % music)
        check(music < 5000, "louder than the music plays (RMS %.0f)" % music)
    except HarnessError as e:
        check(False, str(e))

check.finish("zarnok.exe's music reaches ALSA through DirectSound under Wine")
