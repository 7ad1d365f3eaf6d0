# A three-module graph for the include check's own test.
papercut_module(engine_base engine/base)
papercut_module(engine_top  engine/top  USES engine_base)
papercut_module(game        game        USES engine_base engine_top)
