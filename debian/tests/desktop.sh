# Sourced by the tests that play the installed game (play, speak): an X server of the test's own
# (Xvfb with a 1024 x 768 desktop and a 640 x 480 mode beside it, openbox as the window manager),
# and the installed game started from a home folder, as a player's menu starts it. The caller sets
# test_name; the screens and logs are kept among the test's artifacts.
set -euo pipefail
source=$PWD
work=$(mktemp -d)
artifacts=${AUTOPKGTEST_ARTIFACTS:-$work}
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() {
    echo "$test_name: $*"
    status=1
}

# X clients reach a server by its abstract socket first, and abstract sockets belong to the network
# namespace, which a testbed made by unshare shares with the machine around it: there a server on
# one of the low numbers the machine's own servers count up from could take a display its
# clients mean, and they would draw on it (and the game's windows on theirs). So the display is one
# far above those, that no abstract socket holds.
start_desktop() {
    for _ in $(seq 50); do
        number=$((2000 + RANDOM % 50000))
        grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null || break
    done
    : >"$work/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/display" </dev/null >/dev/null 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 800); do [ -s "$work/display" ] && break; sleep 0.025; done
    [ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "$test_name: Xvfb did not start within 20 s"; exit 1; }
    export DISPLAY=:$number
    xrandr --newmode glim-640x480 25.18 640 656 752 800 480 490 492 525
    xrandr --addmode screen glim-640x480
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # The game starts on a desktop whose window manager runs already, as a player's does.
    for _ in $(seq 400); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.025
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { cat "$work/openbox.log"; echo "$test_name: openbox did not manage the screen within 10 s"; exit 1; }
    mkdir -p "$work/home" && mkdir -m 700 "$work/runtime"
}

# start_game LOG [NAME=VALUE...] [-- ARGUMENT...]: /usr/games/glim with sound to SDL's dummy output
# unless a setting says otherwise, its standard error to LOG (with the start's stages, for a look
# when the window does not come); returns once its window shows. The game's process is $game.
start_game() {
    local log=$1 settings=() arguments=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    arguments=("$@")
    (cd "$work/home" && exec env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        SDL_AUDIODRIVER=dummy QT_LOGGING_RULES=glim.start.debug=true "${settings[@]}" \
        /usr/games/glim "${arguments[@]}") >"$log" 2>&1 &
    game=$!
    pids+=("$game")
    timeout 30 xdotool search --sync --onlyvisible --name '^Glim$' >/dev/null ||
        fail "no window captioned Glim appeared within 30 s (glim ${arguments[*]})"
}

# Clicks Exit, at (512, 144) on the game's screen, 113 x 25: the game ends with status 0.
exit_game() {
    xdotool mousemove 568 156 click 1
    local ended="" code
    for _ in $(seq 100); do
        if ! kill -0 "$game" 2>/dev/null; then
            ended=yes
            break
        fi
        sleep 0.1
    done
    if [ -z "$ended" ]; then
        fail "the game did not end within 10 s of a click on Exit"
    else
        wait "$game" && code=0 || code=$?
        [ "$code" -eq 0 ] || fail "the game ended with status $code after Exit"
    fi
}

# The end of a test: its servers' logs kept when it failed.
finish() {
    [ $status -eq 0 ] || cp "$work/xvfb.log" "$work/openbox.log" "$artifacts/" 2>/dev/null || true
    [ $status -eq 0 ] && echo "$test_name: $*"
    exit $status
}
