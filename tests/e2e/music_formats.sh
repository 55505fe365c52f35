#!/usr/bin/env bash
# Runs the song-format scripts with a music folder of real encoded songs: a short tone as OGG Vorbis
# (oggenc) and MP3 (lame), and a copy of each cut off halfway. The game plays them through SDL2_mixer
# on SDL's silent "dummy" sound device (--sound), so each song is really decoded. The encoders come
# from scripts/setup.sh; without them this fails rather than skips.
# A script names its scene on a line `# scene: NAME` (default Play2).
# usage: music_formats.sh GAME ASSETS SCRIPT
set -u
game=$1; assets=$2; script=$3
for tool in oggenc lame; do
  command -v "$tool" >/dev/null || { echo "music_formats: '$tool' is missing; scripts/setup.sh installs it" >&2; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/music" "$dir/data"
python3 - "$dir/tone.wav" <<'PY'
import struct, sys, math
rate = 44100
n = rate * 3
data = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate))) for i in range(n))
fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
body = b"WAVE" + fmt + b"data" + struct.pack("<I", len(data)) + data
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
oggenc --quiet -o "$dir/music/tune.ogg" "$dir/tone.wav" || { echo "music_formats: oggenc failed" >&2; exit 1; }
lame --quiet "$dir/tone.wav" "$dir/music/tune.mp3" || { echo "music_formats: lame failed" >&2; exit 1; }
for song in tune.ogg tune.mp3; do
  size=$(stat -c %s "$dir/music/$song")
  head -c $((size / 2)) "$dir/music/$song" > "$dir/music/broken.${song##*.}"
done
scene=$(sed -n 's/^# scene: //p' "$script" | head -1)
(cd "$dir/data" && SDL_AUDIODRIVER=dummy exec "$game" --headless --sound --data-dir "$dir/data" --assets "$assets" \
   --log-level warning --scene "${scene:-Play2}" --music-dir "$dir/music" --script "$script")
