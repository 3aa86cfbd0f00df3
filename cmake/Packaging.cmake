# The Debian package (bash scripts/package.sh): the renderer in bin/, the effect plugin in
# lib/pulsetrail/, the frei0r filter in lib/frei0r-1/ with the video editors' descriptions of it in
# share/kdenlive/ and share/shotcut/, and the OBS module in lib/x86_64-linux-gnu/obs-plugins/ with
# its data in share/obs/obs-plugins/pulsetrail-obs/, all under /usr; one package, so that the
# descriptions always come with the plugin and the filter of the same version. The libraries they
# link are found by dpkg-shlibdeps (so libobs0 is one); Mesa's EGL and its llvmpipe driver, which
# the vendor-neutral EGL library loads at run time, are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pulsetrail)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pulsetrail")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Pulsetrail video effect: FFGL plugin, frei0r and OBS Studio filters, clip renderer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Strobing echo trails of a keyed subject, with relief shading and debris. The FFGL 2.1 plugin "
    "for VJ hosts, a frei0r filter for FFmpeg, MLT and GStreamer with its panels for Kdenlive and "
    "Shotcut, a video filter for OBS Studio and pulsetrail_render, a headless renderer for clips. "
    "Runs on OpenGL 4.1 through EGL, also without a GPU on Mesa's llvmpipe.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pulsetrail developers <pulsetrail@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "ffmpeg, melt, gstreamer1.0-plugins-bad, obs-studio, kdenlive, shotcut")
set(CPACK_STRIP_FILES ON)
include(CPack)
