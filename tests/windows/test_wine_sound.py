"""zarnok.exe's sound under Wine: Allegro's DirectSound driver, which Wine plays through ALSA,
here into ALSA's file sink (as tests/e2e/test_sound.py captures the Linux game). The sound card
is found ("Soundcard ready."), the menu is silent, and a game plays its music (its third and
fourth second, after the wave's opening effect) at about the Linux game's level: an RMS above
the Linux test's floor of 500 (about 1400 here), and far below the 16000 that samples read with
the wrong sign or size come out at. Like the Linux sink, this one takes samples faster than the
clock, so stretches are marked by the capture's size."""
import os
import time

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks, HarnessError
from sound_capture import FRAME, RATE, rms, size, wait_growth

build, win_dir = win_dir_from_argv()
check = Checks()


class SoundGame(WineGame):
    def _alsa_config(self):
        # Wine would open the sink in a format of its own choosing (32-bit float at 48000 Hz
        # here, which the file's header cannot tell from integers); ALSA's plug converts every
        # sample to what the Linux game's capture holds, 16-bit unsigned stereo at 44100 Hz.
        path = os.path.join(self._private, "asound.conf")
        self.audio_path = os.path.join(self._private, "audio.raw")
        with open(path, "w") as f:
            f.write('pcm.zarnoksink { type file; slave.pcm "null"; file "%s"; format "raw" }\n'
                    'pcm.!default { type plug; slave { pcm "zarnoksink"; format U16_LE; '
                    'rate %d; channels 2 } }\n' % (self.audio_path, RATE))
        open(self.audio_path, "wb").close()
        return "/usr/share/alsa/alsa.conf:" + path


with SoundGame(build, win_dir, windowed=True, sound="file") as g:
    try:
        g.wait_for_log("Datafiles ready.", timeout=120)
        check("Soundcard ready." in g.log_lines(), "no sound card: %r"
              % [l for l in g.log_lines() if "ound" in l])
        g.wait_window(timeout=60)
        time.sleep(1.0)
        g.key("2")
        wait_growth(g, 1.0)
        menu = size(g)
        g.key("1")
        g.wait_for_log("a) DUMB plyr:", timeout=30)
        # The wave's opening effect sounds over the first second; then the music alone.
        wait_growth(g, 2.0)
        started = size(g)
        later = wait_growth(g, 2.0)
        quiet, music = rms(g, 0, menu), rms(g, started, later)
        print("menu RMS %.1f over %.1f s, the game's third and fourth second %.0f"
              % (quiet, menu / FRAME / RATE, music))
        check(quiet < 20, "the menu is not silent (RMS %.1f)" % quiet)
        check(music > 500, "no music in the game's third and fourth second (RMS %.0f)" % music)
        check(music < 5000, "louder than the music plays (RMS %.0f)" % music)
    except HarnessError as e:
        check(False, str(e))

check.finish("zarnok.exe's music reaches ALSA through DirectSound under Wine")
