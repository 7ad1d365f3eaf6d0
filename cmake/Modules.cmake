# The module graph of Papercut, in one place.
#
# One line per module: its name, its folder (sources below it belong to it, unless a deeper
# folder is a module of its own), USES: the modules its sources may include, and LINKS: the
# outside libraries it links. A module's library is papercut_<name>; it links exactly the
# modules it uses, so this table and the links are the same thing. Every module it includes
# must be named here, even when another one already brings it in. The graph must stay acyclic;
# configuring fails on a cycle, and the ModuleGraph tests of ./run test fail on an include a line
# does not allow. PROGRAM marks a module that is an executable, not a library.
#
#               module          folder          dependencies
papercut_module(engine_math     engine/math)
papercut_module(engine_core     engine/core     USES engine_math)
papercut_module(engine_input    engine/input    USES engine_core engine_math)
papercut_module(engine_tween    engine/tween    USES engine_core engine_math)
papercut_module(engine_prefs    engine/prefs    USES engine_core LINKS SQLite::SQLite3)
papercut_module(engine_platform engine/platform USES engine_core engine_input engine_math LINKS SDL2::SDL2 X11::X11 nlohmann_json::nlohmann_json)
papercut_module(engine_assets   engine/assets   USES engine_core engine_math engine_platform LINKS nlohmann_json::nlohmann_json)
papercut_module(engine_physics  engine/physics  USES engine_assets engine_core engine_math LINKS PkgConfig::BULLET)
papercut_module(engine_render   engine/render   USES engine_assets engine_core engine_input engine_math engine_platform LINKS PkgConfig::EPOXY Freetype::Freetype Fontconfig::Fontconfig PNG::PNG)
papercut_module(engine_audio    engine/audio    USES engine_assets engine_core engine_math engine_platform LINKS OpenAL::OpenAL PkgConfig::SNDFILE)
papercut_module(engine_ui       engine/ui       USES engine_assets engine_core engine_input engine_math engine_render)
papercut_module(services        services        USES engine_assets engine_core engine_platform)
papercut_module(services_haptics services/haptics USES engine_assets engine_core engine_platform)
papercut_module(game            game            USES engine_assets engine_audio engine_core engine_input engine_math engine_physics engine_platform engine_prefs engine_render engine_tween engine_ui services services_haptics LINKS muparser::muparser)
papercut_module(tools_icons     tools/icons     USES engine_math engine_render LINKS nlohmann_json::nlohmann_json)
papercut_module(tools_icondraw  tools/icondraw  PROGRAM USES tools_icons)
papercut_module(app             app             PROGRAM USES engine_core engine_platform engine_prefs game)
papercut_module(tools_render_sounds tools/render_sounds PROGRAM USES engine_assets engine_audio engine_core)
papercut_module(tools_skins     tools/skins     USES engine_assets engine_core engine_math engine_platform engine_render)
papercut_module(tools_skin_icons tools/skins/icons PROGRAM USES engine_assets engine_render tools_icons tools_skins LINKS nlohmann_json::nlohmann_json)
