#!/usr/bin/env python3
"""Checks the Kdenlive effect file against the filter MLT loads: the file is valid XML, its tag and
id are the filter's service, its version is not above the filter's (Kdenlive would fall back to its
automatic panel), and it names every parameter MLT reports by its index, with the same title, and
nothing else.
    check-kdenlive-effect.py EFFECT_FILE   (reads `melt -query filter=frei0r.pulsetrail` itself)
"""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SERVICE = "frei0r.pulsetrail"


def mlt_description():
    """The filter's version and its parameters as (index, title), from MLT's YAML listing."""
    listing = subprocess.run(["melt", "-query", f"filter={SERVICE}"], capture_output=True,
                             text=True, check=True).stdout
    version, parameters, index = None, [], None
    for line in listing.splitlines():
        stripped = line.strip()
        if line.startswith("version:"):
            version = stripped.split(":", 1)[1].strip()
        elif stripped.startswith("- identifier:"):
            index = stripped.split(":", 1)[1].strip()
        elif stripped.startswith("title:") and index is not None:
            parameters.append((index, stripped.split(":", 1)[1].strip()))
            index = None
    if version is None or not parameters:
        sys.exit(f"MLT does not describe {SERVICE}:\n{listing}")
    return version, parameters


def main():
    effect = ElementTree.parse(sys.argv[1]).getroot()
    version, reported = mlt_description()
    failures = []
    if effect.get("tag") != SERVICE or effect.get("id") != SERVICE:
        failures.append(f"tag {effect.get('tag')!r} and id {effect.get('id')!r} are not {SERVICE}")
    if float(effect.get("version", "0")) > float(version):
        failures.append(f"version {effect.get('version')} is above the filter's {version}")
    described = [(p.get("name"), p.findtext("name")) for p in effect.iter("parameter")]
    if described != reported:
        failures.append(f"parameters {described}\n  differ from MLT's {reported}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{len(described)} parameters, as MLT reports them")


main()
