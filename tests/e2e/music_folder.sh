#!/usr/bin/env bash
# Runs the music-folder scripts with a music folder the test writes: a short WAV song and a fake MP3.
# A script names its scene on a line `# scene: NAME` (default Play2), and more songs (copies of the WAV
# song) on lines `# song: FILE NAME`.
# usage: music_folder.sh GAME ASSETS SCRIPT
set -u
game=$1; assets=$2; script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/music" "$dir/data"
python3 - "$dir/music/song.wav" <<'PY'
import struct, sys, math
rate, n = 22050, 22050
data = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate))) for i in range(n))
fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
body = b"WAVE" + fmt + b"data" + struct.pack("<I", len(data)) + data
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
echo "not a song" > "$dir/music/fake.mp3"
while IFS= read -r name; do
  cp "$dir/music/song.wav" "$dir/music/$name"
done < <(sed -n 's/^# song: //p' "$script")
scene=$(sed -n 's/^# scene: //p' "$script" | head -1)
(cd "$dir/data" && exec "$game" --headless --data-dir "$dir/data" --assets "$assets" --log-level warning \
   --scene "${scene:-Play2}" --music-dir "$dir/music" --script "$script")
