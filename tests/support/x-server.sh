# The measuring scripts' X servers (sourced; bash): one starter for Xvfb and for Xorg with the
# dummy driver, each on a display number the server picks itself (-displayfd), as the C++ tests'
# XServers.h starts them.
#
#   glim_start_x_server KIND WORK [SIZE]
#     KIND  xvfb (a SIZE x 24 screen, 1024x768 unless given), xorg (the dummy driver's 1024 x 768
#           desktop, which also offers 640 x 480) or xorg-1080 (1920 x 1080 without 640 x 480)
#     WORK  a folder for the server's announcement and log
#   Sets glim_x_server_pid and exports DISPLAY; returns 1, saying so, when the server has not
#   announced its display within 20 s.
#   glim_stop_x_server: ends the server started last and waits for it.

glim_x_server_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

glim_start_x_server() {
    local kind=$1 work=$2 size=${3:-1024x768}
    : >"$work/display"
    case $kind in
    xvfb)
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
            3>"$work/display" </dev/null >/dev/null 2>"$work/xvfb.log" &
        ;;
    xorg | xorg-1080)
        local config=$glim_x_server_dir/xorg-dummy.conf
        [ "$kind" = xorg-1080 ] && config=$glim_x_server_dir/xorg-dummy-1080.conf
        Xorg -displayfd 3 -config "$config" -noreset -nolisten tcp -novtswitch -logfile "$work/xorg.log" \
            3>"$work/display" </dev/null >/dev/null 2>&1 &
        ;;
    *)
        echo "glim_start_x_server: no server kind $kind" >&2
        return 1
        ;;
    esac
    glim_x_server_pid=$!
    # Bounded: a server that cannot start says so instead of leaving the caller waiting.
    for _ in $(seq 800); do [ -s "$work/display" ] && break; sleep 0.025; done
    if ! [ -s "$work/display" ]; then
        echo "the $kind server did not start within 20 s" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$work/display")"
}

glim_stop_x_server() {
    kill "${glim_x_server_pid:-}" 2>/dev/null || true
    wait "${glim_x_server_pid:-}" 2>/dev/null || true
}
