#!/usr/bin/env bash
# Checks that no source file includes a header of a higher layer. The layers from the
# bottom up: data, rules, context, ui, the four subsystems (each with its ui/ above it),
# app. A subsystem reaches no other subsystem.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(data rules context ui members exchange championship printing
         members/ui exchange/ui championship/ui printing/ui app)

# May folder $1 include a header of folder $2?
allowed() {
  local from=$1 to=$2
  [ "$from" = "$to" ] && return 0
  case $to in
    data) return 0 ;;
    rules) [ "$from" != data ] ;;
    context) case $from in data|rules) return 1 ;; esac ;;
    ui) case $from in data|rules|context) return 1 ;; */ui|app) return 0 ;; *) return 1 ;; esac ;;
    */ui) [ "$from" = app ] ;;
    app) return 1 ;;
    *) # a subsystem's rules: its own forms and the shell
       [ "$from" = "$to/ui" ] || [ "$from" = app ] ;;
  esac
}

declare -A home
for f in "${folders[@]}"; do
  for h in "$f"/*.h; do
    [ -e "$h" ] && home[$(basename "$h")]=$f
  done
done

status=0
for f in "${folders[@]}"; do
  for src in "$f"/*.h "$f"/*.cpp; do
    [ -e "$src" ] || continue
    while read -r header; do
      to=${home[$header]:-}
      [ -n "$to" ] || continue
      if ! allowed "$f" "$to"; then
        echo "$src includes $header from $to/, a layer it must not reach"
        status=1
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$src")
  done
done
[ $status -eq 0 ] && echo "Layers in order: no include runs upward."
exit $status
