// Writes the video editors' descriptions of the frei0r filter from the parameter table, so that a
// parameter added to the table appears in both editors:
//   pulsetrail_editor_files FOLDER
// makes FOLDER/kdenlive/frei0r_pulsetrail.xml and FOLDER/shotcut/pulsetrail/{meta,ui}.qml.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runner/editors/EditorParameter.h"
#include "runner/editors/KdenliveEffect.h"
#include "runner/editors/ShotcutFilter.h"

namespace {

bool write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (file) return true;
    std::fprintf(stderr, "pulsetrail_editor_files: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulsetrail_editor_files FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const auto parameters = editors::editorParameters();
    const std::filesystem::path shotcut = folder / "shotcut" / "pulsetrail";
    const bool written =
        write(folder / "kdenlive" / "frei0r_pulsetrail.xml", editors::kdenliveEffect(parameters)) &&
        write(shotcut / "meta.qml", editors::shotcutMetadata(parameters)) &&
        write(shotcut / "ui.qml", editors::shotcutPanel(parameters));
    return written ? 0 : 1;
}
