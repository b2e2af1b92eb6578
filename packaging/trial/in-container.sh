#!/usr/bin/env bash
# Runs the panel trial (panel-trial.sh) on a machine whose own PID 1 is not systemd: in a fresh
# Debian bookworm container booted with systemd by systemd-nspawn. The container's root is made
# once with debootstrap (systemd and nothing of ours) and each run boots a throw-away copy of it,
# so every trial starts from a clean machine. The container shares the host's network, for apt;
# its sshd listens on the loopback addresses only.
# Usage (as root): packaging/trial/in-container.sh [ROOT]   (default /var/tmp/orvane-panel-trial)
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
root=${1:-/var/tmp/orvane-panel-trial}
machine=orvane-trial-$$
# The viewer's frames and the display's screenshots of the last run.
evidence=${root}-evidence

[[ $(id -u) == 0 ]] || { echo "in-container: run it as root" >&2; exit 2; }
if ! command -v systemd-nspawn >/dev/null || ! command -v debootstrap >/dev/null; then
    apt-get install -y -q systemd-container debootstrap >/dev/null || exit 1
fi

# The package and the viewer, built here for the same Debian release.
cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)" >/dev/null &&
    (cd build/release && rm -f ./*.deb && cpack -G DEB >/dev/null) || exit 1
deb=$(cd build/release && ls orvane-display_*.deb)

if [[ ! -x $root/lib/systemd/systemd ]]; then
    rm -rf "$root"
    debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus bookworm "$root" \
        >"$root.log" 2>&1 || { tail -20 "$root.log"; exit 1; }
    echo orvane-trial >"$root/etc/hostname"
    # What an installed Debian machine has and debootstrap leaves out.
    printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n127.0.1.1\torvane-trial\n' \
        >"$root/etc/hosts"
    mkdir -p "$root/etc/ssh/sshd_config.d"
    printf 'ListenAddress 127.0.0.1\nListenAddress ::1\n' >"$root/etc/ssh/sshd_config.d/loopback.conf"
fi

rm -rf "$evidence" && mkdir -p "$evidence"
# --keep-unit and --register=no: no systemd on the host to register the container with.
systemd-nspawn -q -D "$root" --ephemeral --boot --register=no --keep-unit --machine="$machine" \
    --bind-ro="$PWD:/src" --bind="$evidence:/evidence" --console=passive >/dev/null 2>&1 &
nspawn=$!
# The container's PID 1, seen from here: nspawn's child that is PID 1 in its own namespace.
leader=""
for _ in $(seq 300); do
    for pid in $(ps -o pid= --ppid "$nspawn" 2>/dev/null); do
        if [[ $(awk '/^NSpid:/ {print $NF}' "/proc/$pid/status" 2>/dev/null) == 1 ]]; then leader=$pid; fi
    done
    [[ -n $leader ]] && break
    kill -0 "$nspawn" 2>/dev/null || break
    sleep 0.2
done
[[ -n $leader ]] || { echo "in-container: the container did not start" >&2; exit 1; }
inside() { nsenter -t "$leader" -a env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb "$@"; }
stop() {
    inside systemctl poweroff >/dev/null 2>&1
    for _ in $(seq 150); do kill -0 "$nspawn" 2>/dev/null || return; sleep 0.2; done
    kill "$nspawn" 2>/dev/null
}
trap stop EXIT

booted() { [[ $(inside systemctl is-system-running 2>/dev/null) =~ ^(running|degraded)$ ]]; }
for _ in $(seq 300); do booted && break; sleep 0.2; done
echo "container: $(inside systemctl is-system-running 2>&1) (PID 1 is $(inside cat /proc/1/comm))"
inside /src/packaging/trial/panel-trial.sh --deb "/src/build/release/$deb" \
    --viewer /src/build/release/bin/vnc_viewer --evidence /evidence
