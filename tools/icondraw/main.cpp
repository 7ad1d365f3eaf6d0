// Draws the interface sheet of the game: `papercut_icons [FOLDER]` writes icons.png and
// icons.json into FOLDER (default: assets/ui of the source tree).
#include "tools/icons/IconSheet.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::string(PAPERCUT_ICONS_DEFAULT_DIR);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const icons::IconSheet sheet = icons::BuildSheet(icons::GameIcons());
    std::string error;
    if (!icons::WriteSheet(sheet, folder, "icons", "ui", error)) {
        std::fprintf(stderr, "papercut_icons: %s\n", error.c_str());
        return 1;
    }
    std::printf("papercut_icons: %zu sprites on a %dx%d sheet in %s\n", sheet.entries.size(), sheet.width,
                sheet.height, folder.c_str());
    return 0;
}
