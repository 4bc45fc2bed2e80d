#!/bin/sh
# Screenshots of the desktop program on a private X server: the two panes with text, a word's
# counterpart tinted, each character palette (and a hovered key with its hint) and the About
# box; then the panes, a palette and the About box in Arabic, French and Tamazight, and under
# a dark theme.
#
#   window/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds the built program (default build/release), OUT_DIR receives the PNG files
# (default BUILD_DIR/screenshots). Needs xvfb-run, xdotool and ImageMagick's import. The
# pointer positions are those of the window at 727 x 432, the size it is given.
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
# A settings folder of its own: every start is a first start, and the user's stay as they are.
home=$(mktemp -d)
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT

window=$(xdotool search --sync --onlyvisible --name '^Lumaret$' | head -n 1)
settle() { sleep "${1:-0.6}"; }
# The size the pointer positions below are reckoned for; a first start opens larger.
xdotool windowsize "$window" 727 432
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
hover 110 369
shot palette-arabic-hover
xdotool mousemove --window "$window" 400 200
settle

palette 3
shot palette-tifinagh

# The About box, opened from the tool row.
click 693 14
shot about
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# The same window once more for each language and theme: NAME and the environment to start
# it with. Under Arabic the window is mirrored, so are the places clicked.
again() {
    name=$1
    shift
    env "$@" "$program" &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Lumaret$' | head -n 1)
    xdotool windowsize "$window" 727 432
    settle 1
    mirrored=false
    case " $* " in *" LANGUAGE=ar "*) mirrored=true ;; esac
    at() { if $mirrored; then echo $((727 - $1)); else echo "$1"; fi; }
    click "$(at 250)" 200 # into the source pane
    xdotool key alt+2    # Latin, from the keyboard
    xdotool type --delay 20 "azul fellawen, ansuf yiswen ar tamazight"
    settle
    shot "panes-$name"
    xdotool mousemove --window "$window" "$(at 704)" 419 click 1 # the palette menu's arrow
    settle
    xdotool key Down Down Return # the Latin palette
    settle
    shot "palette-$name"
    click "$(at 693)" 14
    shot "about-$name"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
again ar LANGUAGE=ar LANG=ar_MA.UTF-8
again fr LANGUAGE=fr LANG=fr_FR.UTF-8
again zgh LANGUAGE=zgh LANG=zgh_MA.UTF-8
if [ -d /usr/lib/x86_64-linux-gnu/qt6/plugins/styles ] &&
    ls /usr/lib/x86_64-linux-gnu/qt6/plugins/styles | grep -qi adwaita; then
    again dark QT_STYLE_OVERRIDE=Adwaita-Dark LANGUAGE=en
else
    echo "screenshots.sh: no Adwaita-Dark style (Debian package adwaita-qt6); no dark shots" >&2
fi
