#!/usr/bin/env bash
# The panel's package tried as a new user would, on a Debian machine whose PID 1 is systemd (a
# test panel, a spare machine, or a container booted with systemd): install the .deb, point the
# display's service at a serial line, enable it, and check that
#   - the display runs full screen as the service user, holding the serial line,
#   - after kill -9 systemd starts it again,
#   - a VNC viewer through an SSH tunnel sees the same screen as the display's own screenshot.
# The serial line is the board simulator on a pseudo-terminal, standing for the USB adapter.
#
# Usage (as root): packaging/trial/panel-trial.sh [--deb FILE] [--viewer FILE] [--evidence DIR]
#   --deb FILE      the package to install (default: build it, as scripts/package_test.sh does)
#   --viewer FILE   bench/vnc_viewer built for this machine (default: build/release/bin/vnc_viewer)
#   --evidence DIR  keep the viewer's frames and the display's screenshots there
#
# It changes the machine: installs the package, openssh-server and the viewer's library, and
# enables the display's service for the run. At the end it stops and disables the service and
# puts the options file back; the package stays installed. Not part of the test command: CI has
# no systemd.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2

deb=""
viewer=build/release/bin/vnc_viewer
evidence=""
while (($#)); do
    case "$1" in
        --deb) deb=$2; shift 2 ;;
        --viewer) viewer=$2; shift 2 ;;
        --evidence) evidence=$2; shift 2 ;;
        *) echo "usage: $0 [--deb FILE] [--viewer FILE] [--evidence DIR]" >&2; exit 2 ;;
    esac
done

[[ $(id -u) == 0 ]] || { echo "panel-trial: run it as root" >&2; exit 2; }
if [[ ! -d /run/systemd/system ]]; then
    echo "panel-trial: systemd is not running this machine (PID 1 is $(cat /proc/1/comm))" >&2
    exit 2
fi

source scripts/check.sh
# Waits up to SECONDS for COMMAND to succeed.
wait_for() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

unit=orvane-dryer.service
options=/etc/default/orvane-dryer
state=/var/lib/orvane-dryer
screens=$state/trial-screens
password=trial-$RANDOM
vnc_port=5900
tunnel_port=15900
ssh_user=orvane-trial
work=$(mktemp -d /var/tmp/orvane-trial.XXXXXX)
sim=""
cleanup() {
    [[ -f $work/tunnel.pid ]] && kill "$(cat "$work/tunnel.pid")" 2>/dev/null
    systemctl disable --now "$unit" >/dev/null 2>&1
    [[ -n $sim ]] && kill "$sim" 2>/dev/null
    [[ -f $work/options ]] && cp "$work/options" "$options"
    rm -rf /etc/systemd/system/$unit.d/trial.conf "$screens"
    systemctl daemon-reload
    getent passwd "$ssh_user" >/dev/null && userdel -r "$ssh_user" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

# --- The package, as the integrator installs it.
if [[ -z $deb ]]; then
    cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)" >/dev/null &&
        (cd build/release && rm -f ./*.deb && cpack -G DEB >/dev/null) || exit 1
    deb=$(ls build/release/orvane-display_*.deb)
fi
deb=$(readlink -f "$deb")
echo "package: $deb, $(stat -c %s "$deb") bytes"
export DEBIAN_FRONTEND=noninteractive
check "apt-get update reads the package lists" apt-get update -q
check "apt installs the package with its dependencies" \
    apt-get install -y -q "$deb" openssh-server libvncclient1
check "the service user exists and may use the serial line" \
    bash -c "id -nG orvane | tr ' ' '\n' | grep -qx dialout"
cp "$options" "$work/options"

# --- The serial adapter: the board simulator on a pseudo-terminal, opened up to the serial
# line's group as a USB adapter's device is.
coproc SIM { exec dryer-sim display --pty </dev/null 2>"$work/sim.log"; }
sim=$SIM_PID
read -r -t 10 device <&"${SIM[0]}"
check "the simulator stands for the adapter at ${device:-(none)}" \
    bash -c "[[ -c '$device' ]] && chgrp dialout '$device' && chmod 0660 '$device'"

# --- The options file points the service at it; the remote view is switched on.
sed -i "s|^ORVANE_PORT=.*|ORVANE_PORT=$device|" "$options"
# The display's own screenshots, to hold the viewer's frame against.
sed -i "s|^ORVANE_OPTIONS=.*|ORVANE_OPTIONS=--screenshot $screens --screenshot-every 500 --screenshot-keep 40|" \
    "$options"
if [[ ! -e /dev/fb0 ]]; then
    # No framebuffer (a container or a machine without one): the same program on the offscreen
    # platform, and no console to take over.
    sed -i "s|^QT_QPA_PLATFORM=.*|QT_QPA_PLATFORM=offscreen|" "$options"
    echo "note: no /dev/fb0 here, the display runs on the offscreen platform"
fi
if [[ ! -e /dev/tty1 ]]; then
    mkdir -p /etc/systemd/system/$unit.d
    printf '[Service]\nStandardInput=null\nTTYReset=no\nTTYVHangup=no\n' \
        >/etc/systemd/system/$unit.d/trial.conf
    echo "note: no /dev/tty1 here, the service takes no console"
fi
install -d -o orvane -g orvane -m 0750 "$state" "$screens"
settings=$(sed -n 's/^ORVANE_SETTINGS=//p' "$options")
printf '[Software\\Tarsk\\OrvaneDryer\\RemoteView]\nENABLED=hex:01\nPASSWORD=%s\nPORT=%s\n' \
    "$password" "$vnc_port" >"$settings"

# --- The kiosk service.
systemctl daemon-reload
check "systemctl enables and starts $unit" systemctl enable --now "$unit"
main_pid() { systemctl show -p MainPID --value "$unit"; }
running() {  # the service is active with a program that holds the serial line
    local pid
    pid=$(main_pid)
    [[ $pid != 0 && $(systemctl is-active "$unit") == active ]] || return 1
    [[ $(readlink -f "/proc/$pid/exe") == /usr/bin/OrvaneDryer ]] || return 1
    local fd
    for fd in "/proc/$pid"/fd/*; do
        [[ $(readlink "$fd") == "$device" ]] && return 0
    done
    return 1
}
check "the display runs and holds the serial line" wait_for 60 running
first=$(main_pid)
runs_as_kiosk() {
    local pid=$1
    local user
    user=$(stat -c %U "/proc/$pid")
    [[ $user == orvane ]] || { echo "runs as $user"; return 1; }
    tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qx -- --fullscreen || { echo "not --fullscreen"; return 1; }
    tr '\0' '\n' <"/proc/$pid/environ" | grep -E '^QT_QPA_PLATFORM='
}
check "the display runs full screen as the service user" runs_as_kiosk "$first"
check "the display may open at most 1024 descriptors" \
    bash -c "awk '/^Max open files/ { exit \$4 != 1024 }' /proc/$first/limits"
shots() { compgen -G "$screens/screen-*.png" >/dev/null; }
check "the display paints its screen" wait_for 60 shots

# --- kill -9: systemd starts it again.
kill -9 "$first"
restarted() { [[ $(main_pid) != "$first" ]] && running; }
check "after kill -9 systemd starts the display again" wait_for 60 restarted
check "systemd counts the restart" bash -c "(( \$(systemctl show -p NRestarts --value $unit) >= 1 ))"
check "the new display runs full screen as the service user" runs_as_kiosk "$(main_pid)"
rm -f "$screens"/screen-*.png
check "the new display paints its screen" wait_for 60 shots

# --- The farm office: a VNC viewer through an SSH tunnel to the panel's localhost.
ssh_ready() {
    useradd --create-home --shell /bin/sh "$ssh_user" || return 1
    install -d -o "$ssh_user" -m 0700 "/home/$ssh_user/.ssh"
    ssh-keygen -q -t ed25519 -N '' -f "$work/key" || return 1
    install -o "$ssh_user" -m 0600 "$work/key.pub" "/home/$ssh_user/.ssh/authorized_keys"
    systemctl enable --now ssh.service
}
check "sshd runs with a key for the office's user" ssh_ready
open_tunnel() {
    ssh -N -i "$work/key" -o BatchMode=yes -o StrictHostKeyChecking=no \
        -o UserKnownHostsFile="$work/known_hosts" -o ExitOnForwardFailure=yes \
        -L "$tunnel_port:localhost:$vnc_port" "$ssh_user@localhost" >/dev/null 2>"$work/ssh.log" &
    echo $! >"$work/tunnel.pid"
    wait_for 30 bash -c "exec 3<>/dev/tcp/127.0.0.1/$tunnel_port" 2>/dev/null ||
        { cat "$work/ssh.log"; return 1; }
}
check "ssh -L $tunnel_port:localhost:$vnc_port opens the tunnel" open_tunnel
check "a VNC viewer through the tunnel receives a frame" \
    "$viewer" --save "$work/frame-1.png" "$tunnel_port" "$password"
# The display takes a screenshot every half second: those after a settled frame show the same
# screen. A screen that changes all the time (a clock, a value) may need a few frames to meet one.
same_screen() {
    local try
    for try in 1 2 3 4 5; do
        if ((try > 1)); then "$viewer" --save "$work/frame-$try.png" "$tunnel_port" "$password" || return 1; fi
        sleep 2
        "$viewer" --same "$work/frame-$try.png" "$screens"/screen-*.png && return 0
    done
    return 1
}
check "a frame equals one of the display's own screenshots" same_screen
if [[ -n $evidence ]]; then
    mkdir -p "$evidence" && cp "$work"/frame-*.png "$screens"/screen-*.png "$evidence/"
fi
check "a wrong password is refused" \
    bash -c "exec 3<>/dev/tcp/127.0.0.1/$tunnel_port && ! '$viewer' --save '$work/no.png' $tunnel_port wrong"

echo "panel trial: $passed passed, $failed failed"
((failed == 0))
