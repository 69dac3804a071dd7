#!/bin/sh
# run_in_dosbox.sh DIR PROGRAM KEYS...
#
# Runs PROGRAM from DIR (mounted as drive C:) in DOSBox on a private
# headless X server and types KEYS into it with xdotool, one xdotool key name
# per argument ("alt+f", "y", "Escape"). DOSBox leaves when the program ends.
# Every wait is bounded; whatever is still running at the end is stopped.
# Exit status: 0 when DOSBox ended by itself after the keys.
set -u
dir=$1 program=$2
shift 2

log=$dir/dosbox.log
conf=$dir/dosbox.conf
cat >"$conf" <<CONF
[sdl]
fullscreen=false
output=surface
autolock=false
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[midi]
mpu401=none
[serial]
serial1=disabled
serial2=disabled
[autoexec]
mount c "$dir"
c:
$program
exit
CONF

# A display number that no other server holds.
display=
for n in $(seq 90 140); do
    if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb=$!
dosbox_pid=
stop() {
    [ -n "$dosbox_pid" ] && kill "$dosbox_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap stop EXIT INT TERM

export DISPLAY=$display SDL_AUDIODRIVER=dummy
tries=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done

HOME=$dir dosbox -conf "$conf" -noconsole >"$log" 2>&1 &
dosbox_pid=$!

# The window, then time for DOS to run the autoexec and the program to draw.
window=
tries=0
while [ -z "$window" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { echo "no DOSBox window" >&2; exit 1; }
    sleep 0.2
    window=$(xdotool search --pid "$dosbox_pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] || window=$(xdotool search --name DOSBox 2>/dev/null | head -n 1)
done
# DOSBox names the running program in its title: wait for it, so that no key
# reaches the DOS prompt instead, however slow the machine is today.
name=$(basename "$program" | sed 's/\.[^.]*$//' | tr '[:lower:]' '[:upper:]')
tries=0
until xdotool getwindowname "$window" 2>/dev/null | grep -q "Program: *$name\$"; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || { echo "DOSBox did not start $program" >&2; exit 1; }
    sleep 0.2
done
sleep 2
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

for key in "$@"; do
    xdotool key --delay 100 "$key"
    sleep 2
done

# The program ends on the last key and DOSBox follows with the autoexec's exit.
tries=0
while kill -0 "$dosbox_pid" 2>/dev/null; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then echo "DOSBox did not end" >&2; exit 1; fi
    sleep 0.2
done
wait "$dosbox_pid" 2>/dev/null
dosbox_pid=
exit 0
