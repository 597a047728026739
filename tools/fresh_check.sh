#!/usr/bin/env bash
# Tries the project as a newcomer would on a fresh machine: a Debian bookworm chroot
# (debootstrap --variant=minbase, only git added), a new clone of one commit of this repository
# made with the chroot's own git, and the README's test command run there. Prints the test
# command's summary and how long each step took. A developer tool, not part of the test run.
#
#   bash tools/fresh_check.sh [COMMIT]         (default HEAD; needs root and the network)
#
# FRESH_DIR       where the chroot lives (default /var/tmp/vellomar-fresh); made anew each run
# FRESH_CPUS      CPUs the run may use, through taskset, so the build's nproc sees that many (6)
# FRESH_MIRROR    the Debian mirror (http://deb.debian.org/debian)
# FRESH_KEEP=1    keep the chroot afterwards (its log and trees stay for a look)
# FRESH_BASE      a tarball of the bare chroot, made on the first run and reused after (in FRESH_DIR's
#                 parent folder); delete it for a base made anew
# FRESH_COMMAND   what to run in the clone instead of the test command (e.g. "bash tools/play.sh --help")
# FRESH_CA_DIR    certificates (*.crt) this machine trusts beyond Debian's, given to the chroot too
#                 (default /usr/local/share/ca-certificates; empty for none)
# Needs debootstrap on this machine (installed with apt-get when missing).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$here" rev-parse --verify "${1:-HEAD}^{commit}")
dir=${FRESH_DIR:-/var/tmp/vellomar-fresh}
cpus=${FRESH_CPUS:-6}
mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}
base=${FRESH_BASE:-$(dirname "$dir")/vellomar-fresh-base.tar}
command=${FRESH_COMMAND:-bash tools/test.sh}

[ "$(id -u)" -eq 0 ] || { echo "fresh_check: needs root (debootstrap, chroot, mounts)" >&2; exit 2; }
if ! command -v debootstrap >/dev/null; then
  echo "fresh_check: installing debootstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
  done
  mounts=()
  if [ "${FRESH_KEEP:-0}" != 1 ] && [ -d "$dir" ]; then
    # Only once nothing is mounted below it, so that nothing of this machine is removed with it.
    if ! grep -q " $dir/" /proc/mounts; then rm -rf --one-file-system "$dir"; fi
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { printf '\n== fresh_check: %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"; }
started=$(date +%s)

step "a bare bookworm in $dir"
if grep -q " $dir/" /proc/mounts; then echo "fresh_check: something is still mounted under $dir" >&2; exit 2; fi
rm -rf --one-file-system "$dir"
mkdir -p "$dir"
if [ -f "$base" ]; then
  tar -xf "$base" -C "$dir"
else
  debootstrap --variant=minbase --include=git bookworm "$dir" "$mirror"
  # Security updates, as a newly installed machine has them in its sources.
  echo "deb http://deb.debian.org/debian-security bookworm-security main" >>"$dir/etc/apt/sources.list"
  echo "deb $mirror bookworm-updates main" >>"$dir/etc/apt/sources.list"
  tar -cf "$base.part" -C "$dir" . && mv "$base.part" "$base"
fi
base_done=$(date +%s)

# What a running machine has: /proc, /sys, devices, shared memory (Chromium and the sanitizers
# use it), a resolver.
for m in proc sys dev dev/pts dev/shm; do mkdir -p "$dir/$m"; done
mount -t proc proc "$dir/proc" && mounts+=("$dir/proc")
mount -t sysfs sys "$dir/sys" && mounts+=("$dir/sys")
mount --bind /dev "$dir/dev" && mounts+=("$dir/dev")
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$dir/dev/pts" && mounts+=("$dir/dev/pts")
mount -t tmpfs -o mode=1777 shm "$dir/dev/shm" && mounts+=("$dir/dev/shm")
cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
# The trust anchors this machine adds to Debian's (a proxy of its network, say), for the chroot's
# ca-certificates to take in when the set-up installs it: its https (npm's registry) then works as
# it does here. Public certificates only; FRESH_CA_DIR= (empty) leaves them out.
ca_dir=${FRESH_CA_DIR-/usr/local/share/ca-certificates}
if [ -n "$ca_dir" ] && compgen -G "$ca_dir/*.crt" >/dev/null; then
  mkdir -p "$dir/usr/local/share/ca-certificates"
  cp "$ca_dir"/*.crt "$dir/usr/local/share/ca-certificates/"
fi

step "a new clone of $commit"
# The commit alone, as a bundle of a branch "main" (a scratch repository, so that no ref of this one
# changes); the chroot's own git clones it.
scratch=$(mktemp -d)
git init -q --bare -b main "$scratch"
git -C "$here" push -q "$scratch" "$commit:refs/heads/main"
git -C "$scratch" bundle create -q "$dir/root/vellomar.bundle" HEAD main
rm -rf "$scratch"
in_root() {
  taskset -c "0-$((cpus - 1))" chroot "$dir" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin bash -c "$1"
}
in_root "cd /root && git clone -q vellomar.bundle vellomar && rm vellomar.bundle && git -C vellomar log -1 --format=%H"

step "$command, in the clone, on $cpus CPUs"
set +e
in_root "cd /root/vellomar && $command" 2>&1 | tee "$dir/root/fresh-check.log"
status=${PIPESTATUS[0]}
set -e
ended=$(date +%s)

step "done"
echo "commit $commit"
echo "exit status $status"
printf 'base %ds, the command %dm%02ds, all %dm%02ds\n' $((base_done - started)) \
  $(((ended - base_done) / 60)) $(((ended - base_done) % 60)) $(((ended - started) / 60)) $(((ended - started) % 60))
du -sh --one-file-system "$dir" 2>/dev/null | sed 's/\t.*/ the chroot afterwards/'
[ "${FRESH_KEEP:-0}" = 1 ] && echo "kept: $dir (log: $dir/root/fresh-check.log)"
exit "$status"
