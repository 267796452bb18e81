#!/usr/bin/env bash
# photograph-example.sh FOLDER: lets the example host machine its part, and saves the part and a picture of the screen.
set -euo pipefail

mkdir -p "$1"
coproc host { "$(dirname "$0")/../build/bin/machining" "$1/part.stl"; }
pid=$host_PID
read -r -u "${host[0]}" summary
echo "${summary% Press Enter*}"

# The camera may still be gliding: wait until two pictures in a row are the same.
previous=
until import -silent -window root -strip "$1/machining.png" && current=$(cksum <"$1/machining.png") && [ "$current" = "$previous" ]; do
    previous=$current
    sleep 1
done

echo >&"${host[1]}"
wait "$pid"
echo "Saved $1/machining.png and $1/part.stl"
