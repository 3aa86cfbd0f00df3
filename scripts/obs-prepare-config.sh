#!/usr/bin/env bash
# Prepares an OBS Studio configuration folder for a run of the real obs program without a user:
#   obs-prepare-config.sh CONFIG_HOME MODULE PLUGIN CLIP RECORDINGS [WxH [FPS [unfiltered]]]
# CONFIG_HOME becomes the XDG_CONFIG_HOME of the run: the first-run wizard is skipped (FirstRun and
# LastVersion set), a profile records the canvas (CLIP's size, 320x180 unless given, 10 fps unless
# given) into RECORDINGS as MKV, and a scene collection shows CLIP (looping) through the
# "Pulsetrail" filter with debris ("Sparks"), or without it when the last argument is
# "unfiltered".
# The module MODULE and the plugin PLUGIN are installed as a user installs them, in
# plugins/pulsetrail-obs/bin/64bit/ with the module's data in plugins/pulsetrail-obs/data/.
# obs-websocket is off, unless OBS_WEBSOCKET_PASSWORD is set: it then listens on port 4455 and asks
# for that password.
set -euo pipefail
config=$1 module=$2 plugin=$3 clip=$4 recordings=$5 size=${6:-320x180} fps=${7:-10}
filtered=true
if [ "${8:-}" = unfiltered ]; then filtered=false; fi
data="$(dirname "$0")/../runner/obs/data"
obs_config="$config/obs-studio"
mkdir -p "$obs_config/basic/profiles/Pulsetrail" "$obs_config/basic/scenes" \
    "$obs_config/plugins/pulsetrail-obs/bin/64bit" "$obs_config/plugins/pulsetrail-obs/data" \
    "$recordings"
cp "$module" "$plugin" "$obs_config/plugins/pulsetrail-obs/bin/64bit/"
cp -r "$data/." "$obs_config/plugins/pulsetrail-obs/data/"

# No questions when OBS is stopped while recording. LastVersion: OBS 29.0.2 as (major << 24) | (minor << 16) | patch.
cat > "$obs_config/global.ini" <<INI
[General]
FirstRun=true
ConfirmOnExit=false
LastVersion=486539266
[Basic]
Profile=Pulsetrail
ProfileDir=Pulsetrail
SceneCollection=Pulsetrail
SceneCollectionFile=Pulsetrail
[BasicWindow]
WarnBeforeStartingStream=false
WarnBeforeStoppingStream=false
WarnBeforeStoppingRecord=false
[OBSWebSocket]
FirstLoad=false
ServerEnabled=$([ -n "${OBS_WEBSOCKET_PASSWORD:-}" ] && echo true || echo false)
ServerPort=4455
AuthRequired=true
ServerPassword=${OBS_WEBSOCKET_PASSWORD:-}
AlertsEnabled=false
INI

cat > "$obs_config/basic/profiles/Pulsetrail/basic.ini" <<INI
[General]
Name=Pulsetrail
[Video]
BaseCX=${size%x*}
BaseCY=${size#*x}
OutputCX=${size%x*}
OutputCY=${size#*x}
FPSType=1
FPSInt=$fps
[Output]
Mode=Simple
[SimpleOutput]
FilePath=$recordings
RecFormat=mkv
RecQuality=Small
RecEncoder=x264
StreamEncoder=x264
INI

python3 - "$clip" "$filtered" > "$obs_config/basic/scenes/Pulsetrail.json" <<'PY'
import json, sys
clip, filtered = sys.argv[1], sys.argv[2] == "true"
item = {"name": "Clip", "id": 1, "visible": True, "locked": False, "rot": 0.0,
        "pos": {"x": 0.0, "y": 0.0}, "scale": {"x": 1.0, "y": 1.0}, "align": 5,
        "bounds_type": 0, "bounds_align": 0, "bounds": {"x": 0.0, "y": 0.0}}
collection = {
    "name": "Pulsetrail",
    "current_scene": "Scene",
    "current_program_scene": "Scene",
    "scene_order": [{"name": "Scene"}],
    "sources": [
        {"id": "scene", "versioned_id": "scene", "name": "Scene",
         "settings": {"items": [item], "id_counter": 1}},
        {"id": "ffmpeg_source", "versioned_id": "ffmpeg_source", "name": "Clip",
         "settings": {"is_local_file": True, "local_file": clip, "looping": True},
         "filters": [{"id": "pulsetrail_filter", "versioned_id": "pulsetrail_filter",
                      "name": "Pulsetrail",
                      "settings": {"Debris": 1.0, "Material": "Sparks", "Tint": 1.0,
                                   "Hue": 0.8}}] if filtered else []},
    ],
}
json.dump(collection, sys.stdout, indent=1)
PY
