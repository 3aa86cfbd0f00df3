#!/usr/bin/env bash
# Checks that the Debian package holds the plugin, the frei0r filter and the video editors'
# descriptions of the filter together: check-package-contents.sh PACKAGE.deb
set -euo pipefail
listing=$(dpkg-deb --contents "$1")
status=0
for file in usr/lib/pulsetrail/ZavPulsetrail.so usr/lib/frei0r-1/pulsetrail.so \
    usr/share/kdenlive/effects/frei0r_pulsetrail.xml \
    usr/share/shotcut/qml/filters/pulsetrail/meta.qml \
    usr/share/shotcut/qml/filters/pulsetrail/ui.qml; do
    if ! grep -q " \./$file\$" <<<"$listing"; then
        echo "$1 lacks /$file" >&2
        status=1
    fi
done
exit $status
