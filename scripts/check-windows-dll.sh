#!/usr/bin/env bash
# Checks a Windows build of the plugin: a 64-bit DLL that exports exactly plugMain and
# SetLogCallback, undecorated, and imports only libraries every Windows system has (no runtime DLL
# of the compiler). Prints both lists: check-windows-dll.sh path/to/ZavPulsetrail.dll
set -euo pipefail
dll="$1"

headers=$(x86_64-w64-mingw32-objdump -p "$dll")
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' \
    <<<"$headers" | sort)
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort)
echo "exports: ${exports//$'\n'/ }"
echo "imports: ${imports//$'\n'/ }"

status=0
if ! grep -q 'file format pei-x86-64' <<<"$headers"; then
    echo "check-windows-dll: $dll is not a 64-bit Windows image" >&2
    status=1
fi
if [ "$exports" != "$(printf 'SetLogCallback\nplugMain')" ]; then
    echo "check-windows-dll: exports must be exactly plugMain and SetLogCallback" >&2
    status=1
fi
for import in $imports; do
    case "$import" in
        kernel32.dll | user32.dll | shell32.dll | opengl32.dll | msvcrt.dll | ucrtbase.dll) ;;
        api-ms-win-crt-*.dll) ;;
        *)
            echo "check-windows-dll: imports $import, which is not a system library" >&2
            status=1
            ;;
    esac
done
exit $status
