#!/bin/sh
# Screenshots of the desktop program on a private X server: the two panes with text, a word's
# counterpart tinted, each character palette (and a hovered key with its hint) and the About
# box.
#
#   window/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds the built program (default build/release), OUT_DIR receives the PNG files
# (default BUILD_DIR/screenshots). Needs xvfb-run, xdotool and ImageMagick's import. The
# pointer positions are those of the window at its starting size, 727 x 432.
set -eu

build=${1:-build/release}
out=${2:-$build/screenshots}
program=$build/window/lumaret

if [ ! -x "$program" ]; then
    echo "screenshots.sh: no program at $program; build it first" >&2
    exit 2
fi
for tool in xvfb-run xdotool import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "screenshots.sh: $tool is missing (scripts/setup-debian.sh installs it)" >&2
        exit 2
    fi
done

# Start over on a server of our own; -noreset keeps it up between clients.
if [ -z "${LUMARET_SCREENSHOTS_DISPLAY:-}" ]; then
    LUMARET_SCREENSHOTS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        sh "$0" "$build" "$out"
fi

mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --name '^Lumaret$' | head -n 1)
settle() { sleep "${1:-0.6}"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; settle; }
hover() { xdotool mousemove --window "$window" "$1" "$2"; settle 1.5; } # past the hint delay
shot() { import -window root "$out/$1.png"; echo "$out/$1.png"; }
# The palette menu hangs from the arrow of the keyboard button; its items are, from the
# top, Arabic, Latin and Tifinagh.
palette() {
    click 704 419
    i=0
    while [ "$i" -lt "$1" ]; do xdotool key Down; i=$((i + 1)); done
    xdotool key Return
    settle
}
settle 1

# Latin typed into the source, Tifinagh in the target.
click 92 44
xdotool type --delay 20 "azul fellawen, ansuf yiswen ar tamazight"
xdotool key Return
xdotool type --delay 20 "tira n tmazight s ukerras n tifinagh"
settle
shot panes-latin

# A word selected in the source tints its counterpart in the target, also in a right-to-left
# Arabic target; with only the caret in a word, both take the lighter tint.
xdotool mousemove --window "$window" 90 88 click --repeat 2 1
settle
shot counterpart-latin-tifinagh
click 384 44
xdotool mousemove --window "$window" 90 88 click --repeat 2 1
settle
shot counterpart-latin-arabic
click 140 118
shot counterpart-caret-latin-arabic
click 490 44
click 200 300

palette 2
shot palette-latin
# The key of the second row's first letter, at 21,47 in the panel right above the bottom bar.
hover 37 384
shot palette-latin-hover
xdotool mousemove --window "$window" 400 200
settle

# Arabic typed into the right-aligned source.
click 41 44
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "أزول فلاون"
settle
# The first word, at the right: its counterpart in the Tifinagh target.
xdotool mousemove --window "$window" 320 88 click --repeat 2 1
settle
shot counterpart-arabic-tifinagh
click 200 300
palette 1
shot palette-arabic
hover 110 384
shot palette-arabic-hover
xdotool mousemove --window "$window" 400 200
settle

palette 3
shot palette-tifinagh

# The About box, opened from the tool row.
click 693 14
shot about
