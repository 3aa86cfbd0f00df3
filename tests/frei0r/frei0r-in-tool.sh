#!/usr/bin/env bash
# Renders a small keyed clip through pulsetrail.so in a video tool and compares its frames with the
# renderer's for the same parameters and times (at most 2/255 apart), once with debris and once
# with relief shading:
#   frei0r-in-tool.sh ffmpeg|melt|melt-parallel|gstreamer|no-gl RENDERER FREI0R_FOLDER COMPARE_SCRIPT
# MLT renders one frame after another (real_time=-1), and the filter reports nothing. With
# "melt-parallel" MLT renders on two threads (real_time=-2), which hands the filter's instances
# frames out of order; the filter must say so once. "no-gl" checks instead that FFmpeg fails
# cleanly, with the reason printed once, when EGL has no driver to load.
set -euo pipefail
tool=$1 renderer=$2 filters=$3 compare=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export FREI0R_PATH=$filters
readonly width=96 height=64 rate=10 frames=8

write_melt_profile() {
    printf '%s\n' description=test width=$width height=$height progressive=1 \
        sample_aspect_num=1 sample_aspect_den=1 display_aspect_num=$width \
        display_aspect_den=$height frame_rate_num=$rate frame_rate_den=1 colorspace=709 >profile
}

# A box moving fast over transparency: its outline sheds debris and its trail shows.
ffmpeg -loglevel error -f lavfi -i "color=c=black@0:s=${width}x${height}:r=$rate:d=0.8,format=rgba[bg];
color=c=orange:s=18x30:r=$rate[box];[bg][box]overlay=x='8+t*80':y=20:shortest=1,format=rgba" \
    -frames:v $frames -c:v png keyed.mov

if [ "$tool" = no-gl ]; then
    if __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json ffmpeg -loglevel error -i keyed.mov \
        -vf frei0r=pulsetrail -c:v png out.mov 2>stderr.txt; then
        echo "FFmpeg succeeded without a GL driver" >&2
        exit 1
    fi
    cat stderr.txt
    [ "$(grep -c '^pulsetrail: no OpenGL context' stderr.txt)" = 1 ]
    exit 0
fi

if [ "$tool" = melt-parallel ]; then
    write_melt_profile
    ffmpeg -loglevel error -stream_loop 2 -i keyed.mov -c:v png long.mov
    melt -quiet -profile profile long.mov -filter frei0r.pulsetrail Debris=1 \
        -consumer avformat:out.mov vcodec=png pix_fmt=rgba an=1 real_time=-2 \
        </dev/null >/dev/null 2>stderr.txt
    cat stderr.txt
    [ "$(grep -c '^pulsetrail: frames arrive out of order' stderr.txt)" = 1 ]
    exit 0
fi

# Each set: the renderer's parameters, then the same as frei0r values (0..1 over each range, an
# option's index / (count - 1)) for FFmpeg (every value up to the last one set, in order), MLT
# (by display name) and GStreamer (by property).
defaults="0.10344827586206896|0.8888888888888888|0.4|0.6"  # Interval 4, Decay 0.88, Hits, Hue
motion="0.5|0.5|0.5|1|0|1|0.6|0.9292929292929293"  # Drift X, Y, Zoom, Mix, Motion reveal
render_debris=(--param Debris=1 --param Material=Sparks)
ffmpeg_debris="$defaults|0|$motion|0|1|1|1|0.8181818181818182"
melt_debris=(Debris=1 Material=0.8181818181818182)
gst_debris=(debris=1 material=0.8181818181818182)
render_relief=(--param Studio_3D=1 --param Tint=1)
ffmpeg_relief="$defaults|1|$motion|1"
melt_relief=(Tint=1 "Studio 3D=1")
gst_relief=(tint=1 studio-3d=1)

mkdir input
ffmpeg -loglevel error -i keyed.mov input/%04d.png
for set in debris relief; do
    mkdir "$set-expected" "$set-$tool"
    declare -n render_values=render_$set ffmpeg_values=ffmpeg_$set melt_values=melt_$set \
        gst_values=gst_$set
    "$renderer" --quiet --input keyed.mov --out "$set-expected/%04d.png" \
        "${render_values[@]}"
    case $tool in
        ffmpeg)
            ffmpeg -loglevel error -i keyed.mov -vf "frei0r=pulsetrail:$ffmpeg_values" \
                -c:v png "$set.mov"
            ffmpeg -loglevel error -i "$set.mov" "$set-$tool/%04d.png" ;;
        melt)
            write_melt_profile
            melt -quiet -profile profile keyed.mov -filter frei0r.pulsetrail "${melt_values[@]}" \
                -consumer "avformat:$set.mov" vcodec=png pix_fmt=rgba an=1 real_time=-1 \
                </dev/null >/dev/null 2>"$set-stderr.txt"
            cat "$set-stderr.txt"
            if grep -q '^pulsetrail: frames arrive out of order' "$set-stderr.txt"; then
                echo "frames out of order in MLT's one-thread render" >&2
                exit 1
            fi
            ffmpeg -loglevel error -i "$set.mov" "$set-$tool/%04d.png" ;;
        gstreamer)
            gst-launch-1.0 -q multifilesrc location=input/%04d.png index=1 stop-index=$frames \
                caps="image/png,framerate=$rate/1" ! pngdec ! videoconvert ! \
                video/x-raw,format=RGBA ! frei0r-filter-pulsetrail "${gst_values[@]}" ! \
                videoconvert ! video/x-raw,format=RGBA ! pngenc ! \
                multifilesink location="$set-$tool/%04d.png" index=1 ;;
        *)
            echo "unknown tool $tool" >&2
            exit 2 ;;
    esac
    [ "$(ls "$set-$tool" | wc -l)" = $frames ] || { echo "$tool wrote no $frames frames" >&2; exit 1; }
    python3 "$compare" --limit 2 "$set-expected" "$set-$tool"
done
