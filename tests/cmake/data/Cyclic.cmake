# A graph with a cycle, which the check must refuse.
papercut_module(engine_base engine/base USES engine_top)
papercut_module(engine_top  engine/top  USES engine_base)
papercut_module(game        game        USES engine_top)
