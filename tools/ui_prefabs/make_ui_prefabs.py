#!/usr/bin/env python3
"""Writes the game's screen prefabs (assets/prefabs/ui/*.json).

The screens are composed of MenuElements whose three poses per menu type are long but regular
records; this script states each screen's layout once and writes the records out. Run it from
the repository root after changing a layout: `python3 tools/ui_prefabs/make_ui_prefabs.py`.
Reference resolution 1080 x 1920 (portrait); positions are canvas units.
"""
import json
import os

MENU_TYPES = ["START", "GAME", "GAME_BONUS", "ENDING", "GAME_OVER", "GAME_OVER_REVIVE",
              "GAME_WON", "GAME_WON_MULTIPLIER", "SHOP"]
ICONS = "ui/icons.json#"
FONT = "DejaVu Sans:bold"

WHITE = [1, 1, 1, 1]
INK = [0.13, 0.15, 0.32, 1]
GREEN = [0.22, 0.78, 0.45, 1]
ORANGE = [1.0, 0.58, 0.16, 1]
BLUE = [0.26, 0.52, 1.0, 1]
PILL = [0.06, 0.08, 0.22, 0.6]
DIM = [0.02, 0.03, 0.1, 0.62]


def shade(color, f=0.62):
    return [color[0] * f, color[1] * f, color[2] * f, 1]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def at(ax, ay, pos, size, pivot=None):
    return rect((ax, ay), (ax, ay), pos, size, pivot or (ax, ay))


FULL = rect((0, 0), (1, 1))


def image(sprite=None, color=WHITE, raycast=False, sliced=False, ppu=None, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = {"asset": ICONS + sprite}
    if sliced:
        c["imageType"] = "Sliced"
        c["pixelsPerUnitMultiplier"] = ppu or 0.6
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="Center", valign="Middle", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "verticalAlignment": valign, "font": FONT, "raycastTarget": False}
    c.update(extra)
    return c


def node(name, components, children=None, **extra):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    n.update(extra)
    return n


def pose_of(rt, dx=0.0, dy=0.0, scale=1.0):
    return {"LocalPosition": [0, 0, 0],
            "AnchoredPosition": [rt["anchoredPosition"][0] + dx, rt["anchoredPosition"][1] + dy],
            "SizeDelta": rt["sizeDelta"], "AnchorMin": rt["anchorMin"], "AnchorMax": rt["anchorMax"],
            "Pivot": rt["pivot"], "LocalScale": [scale, scale, 1], "LocalRotation": [0, 0, 0, 1]}


def group(alpha, on):
    return {"Alpha": alpha, "Interactable": on, "BlockRaycasts": on, "IgnoreParentGroups": False}


def element(name, rt, used, children, components=(), enter=(0, -80), scale=0.85, delay=0.0,
            interactive=True, layouts=None):
    """A MenuElement shown in the menu types `used`: it comes in from `enter` (offset, alpha 0,
    scale), rests at its layout, and leaves the way it came. `layouts` gives other rectangles for
    some menu types (the element moves there when the menu changes while it is shown)."""
    first = {"menuTypeName": MENU_TYPES[0], "useInThisMenu": MENU_TYPES[0] in used,
             "durationShowPosition": 0.45, "delayShowPosition": delay, "easeShowPosition": "OutBack",
             "durationShowScale": 0.45, "delayShowScale": delay, "easeShowScale": "OutBack",
             "durationShowAlpha": 0.22, "delayShowAlpha": delay,
             "durationShowRotation": 0, "durationShowSize": 0,
             "durationHidePosition": 0.22, "easeHidePosition": "InQuad",
             "durationHideScale": 0.22, "easeHideScale": "InQuad", "durationHideAlpha": 0.22,
             "durationHideRotation": 0, "durationHideSize": 0,
             "startRectData": pose_of(rt, enter[0], enter[1], scale), "idleRectData": pose_of(rt),
             "endRectData": pose_of(rt, enter[0], enter[1], scale),
             "startCanvasGroupData": group(0, False), "idleCanvasGroupData": group(1, interactive),
             "endCanvasGroupData": group(0, False)}
    settings = [first]
    for t in MENU_TYPES[1:]:
        setting = {"menuTypeName": t, "copyFrom": MENU_TYPES[0], "useInThisMenu": t in used}
        if layouts and t in layouts:
            other = layouts[t]
            setting["startRectData"] = pose_of(other, enter[0], enter[1], scale)
            setting["idleRectData"] = pose_of(other)
            setting["endRectData"] = pose_of(other, enter[0], enter[1], scale)
        settings.append(setting)
    start_rt = dict(rt)
    start_rt["anchoredPosition"] = [rt["anchoredPosition"][0] + enter[0], rt["anchoredPosition"][1] + enter[1]]
    comps = [start_rt, {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}]
    comps += list(components)
    comps.append({"type": "MenuElement", "menuSettings": settings})
    return node(name, comps, children)


def raised_button(name, rt, color, label, icon, calls, label_size=64, extra=(), button_type="MyButtonUI",
                  icon_left=None):
    """A raised button: the shadow is the first child, the face (pressed down onto it) the second."""
    w, h = rt["sizeDelta"]
    face_children = []
    if icon:
        left = bool(label) if icon_left is None else icon_left
        face_children.append(node("Icon", [at(0, 0.5, (70 if left else w / 2, 4), (84, 84), (0.5, 0.5)),
                                           image(icon, preserveAspect=True)]))
    if label:
        face_children.append(node("Label", [rect((0, 0), (1, 1), (40 if icon else 0, 6), (-80 if icon else -40, 0)),
                                            text(label, label_size, autoSize=True, fontSizeMin=30)]))
    face = node("Face", [rect((0, 0), (1, 1), (0, 0), (0, -16), (0.5, 0.5)),
                         image("button", color, raycast=True, sliced=True, ppu=0.5),
                         dict({"type": button_type, "onClick": calls, "pressedScale": 1.0})] + list(extra),
                face_children)
    shadow = node("Shadow", [rect((0, 0), (1, 1), (0, -16), (0, -16), (0.5, 0.5)),
                             image("button", shade(color), sliced=True, ppu=0.5)])
    return node(name, [rt], [shadow, face])


def call(ref, component, method):
    return {"ref": ref, "component": component, "method": method}


def coin_pill(name, used):
    rt = at(0, 1, (40, -40), (400, 120), (0, 1))
    playing = at(1, 1, (-40, -40), (300, 120), (1, 1))
    return element(name, rt, used, layouts={t: playing for t in ("GAME", "GAME_BONUS", "ENDING")}, children=[
        node("Back", [FULL, image("panel", PILL, sliced=True, ppu=0.55)]),
        node("Coin", [at(0, 0.5, (64, 0), (92, 92), (0.5, 0.5)), image("coin")]),
        node("Amount", [FULL, text("0", 62, align="Left", margins=[124, 0, 30, 0], autoSize=True, fontSizeMin=30),
                        {"type": "MoneyText", "text": {"ref": name + "/Amount", "component": "Text"}}]),
    ], enter=(-60, 0), interactive=False)


def write(path, tree):
    full = os.path.join("assets", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def screen(name, children):
    return {"name": name, "components": [FULL], "children": children}


# ---- Start screen -------------------------------------------------------------------------

def zone_bar():
    bubbles = []
    refs = []
    for k in range(5):
        x = 100 + k * 140
        bubbles.append(node("Bubble %d" % k, [at(0, 0.5, (x, 0), (76, 76), (0.5, 0.5)),
                                              image("circle", [1, 1, 1, 0.35])], [
            node("Current", [FULL, image("circle", WHITE)], [
                node("Dot", [at(0.5, 0.5, (0, 0), (34, 34), (0.5, 0.5)), image("circle", BLUE)])]),
            node("Completed", [FULL, image("circle", GREEN)], [
                node("Check", [at(0.5, 0.5, (0, 0), (48, 48), (0.5, 0.5)), image("check", WHITE)])]),
            node("Bonus", [FULL, image("circle", ORANGE)], [
                node("Star", [at(0.5, 0.5, (0, 0), (52, 52), (0.5, 0.5)), image("key", WHITE)])]),
        ]))
        bubbles[-1]["components"].append(
            {"type": "ZoningProgressBarElement",
             "currentObject": {"ref": "ZoneBar/Bar/Bubble %d/Current" % k},
             "completedObject": {"ref": "ZoneBar/Bar/Bubble %d/Completed" % k},
             "bonusLevelObject": {"ref": "ZoneBar/Bar/Bubble %d/Bonus" % k}})
        refs.append({"ref": "ZoneBar/Bar/Bubble %d" % k, "component": "ZoningProgressBarElement"})
    bar = node("Bar", [at(0.5, 0.5, (0, 0), (800, 96), (0.5, 0.5))], [
        node("Track", [rect((0, 0.5), (1, 0.5), (0, 0), (0, 34)), image("bar", [1, 1, 1, 0.3], sliced=True, ppu=1)]),
        node("Fill", [rect((0, 0.5), (1, 0.5), (0, 0), (0, 34)),
                      image("bar", GREEN, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0.1)]),
    ] + bubbles)
    rt = at(0.5, 1, (0, -520), (1000, 130), (0.5, 0.5))
    el = element("ZoneBar", rt, ["START"], [
        node("Current Theme", [at(0, 0.5, (20, 0), (96, 96), (0, 0.5)), image("theme")]),
        bar,
        node("Next Theme", [at(1, 0.5, (-20, 0), (96, 96), (1, 0.5)), image("theme", [1, 1, 1, 0.6])]),
    ], delay=0.1, interactive=False)
    el["components"].insert(2, {"type": "ZoningProgressBar",
                                "fillBarImage": {"ref": "ZoneBar/Bar/Fill", "component": "Image"},
                                "bubbleImages": refs,
                                "currentBackgroundIcon": {"ref": "ZoneBar/Current Theme", "component": "Image"},
                                "nextBackgroundIcon": {"ref": "ZoneBar/Next Theme", "component": "Image"},
                                "container": {"ref": "ZoneBar/Bar"}})
    return el


def round_button(name, icon, calls, color=PILL, component=None):
    comps = [FULL, image("circle", color, raycast=True)]
    comps.append(component or {"type": "Button", "onClick": calls})
    return [node("Face", comps, [node("Icon", [at(0.5, 0.5, (0, 0), (74, 74), (0.5, 0.5)), image(icon)])])]


def start_screen():
    title = element("Title", at(0.5, 1, (0, -330), (960, 280), (0.5, 0.5)), ["START"], [
        node("Banner", [at(0.5, 1, (0, 0), (680, 160), (0.5, 1)), image("panel", PILL, sliced=True, ppu=0.5)]),
        node("Best Back", [at(0.5, 0, (0, 0), (460, 96), (0.5, 0)), image("panel", PILL, sliced=True, ppu=0.6)]),
        node("Level", [at(0.5, 1, (0, 0), (960, 160), (0.5, 1)),
                       text("LEVEL 1", 104), {"type": "LevelLabel", "text": {"ref": "Title/Level", "component": "Text"}}]),
        node("Best", [at(0.5, 0, (0, 0), (700, 96), (0.5, 0)), text("Best : 0", 54, [1, 0.88, 0.45, 1]),
                      {"type": "BestScoreText", "text": {"ref": "Title/Best", "component": "Text"}}]),
    ], enter=(0, 60))
    sound = element("SoundButton", at(1, 1, (-330, -40), (124, 124), (1, 1)), ["START"],
                    round_button("Sound", "sound_on", []), enter=(0, 80), delay=0.05)
    sound["components"].insert(2, {"type": "SoundButton", "imageIcon": {"ref": "SoundButton/Face/Icon", "component": "Image"},
                                   "spriteSoundON": {"asset": ICONS + "sound_on"}, "spriteSoundOFF": {"asset": ICONS + "sound_off"}})
    sound["children"][0]["components"][2]["onClick"] = [call("SoundButton", "SoundButton", "ChangeSoundsState")]
    haptic = element("HapticButton", at(1, 1, (-186, -40), (124, 124), (1, 1)), ["START"],
                     round_button("Haptic", "vibration_on", []), enter=(0, 80), delay=0.1)
    haptic["components"].insert(2, {"type": "HapticButton", "imageIcon": {"ref": "HapticButton/Face/Icon", "component": "Image"},
                                    "spriteHapticON": {"asset": ICONS + "vibration_on"}, "spriteHapticOFF": {"asset": ICONS + "vibration_off"}})
    haptic["children"][0]["components"][2]["onClick"] = [call("HapticButton", "HapticButton", "ChangeHapticState")]
    settings = element("SettingsButton", at(1, 1, (-40, -40), (124, 124), (1, 1)), ["START"],
                       round_button("Settings", "settings", []), enter=(0, 80), delay=0.15)
    shop = element("ShopButton", at(0, 0, (60, 240), (360, 150), (0, 0)), ["START"], [
        raised_button("Button", rect((0, 0), (1, 1)), BLUE, "SHOP", "shop", [], label_size=56,
                      button_type="ShopButton"),
        node("Badge", [at(1, 1, (14, 14), (64, 64), (1, 1)), image("circle", [1.0, 0.27, 0.3, 1])],
             [node("Mark", [FULL, text("!", 46)])], active=False)], enter=(-80, 0), delay=0.1)
    shop["components"].insert(2, {"type": "SkinButtonNotification", "notification": {"ref": "ShopButton/Badge"}})
    hint = element("HoldHint", at(0.5, 0, (0, 560), (900, 220), (0.5, 0.5)), ["START"], [
        node("Hand", [at(0.5, 1, (0, 0), (96, 96), (0.5, 1)), image("play", [0.06, 0.08, 0.22, 0.75], preserveAspect=True)],
             transform={"euler": [0, 0, -90]}),
        node("Back", [at(0.5, 0, (0, 0), (700, 120), (0.5, 0)), image("panel", PILL, sliced=True, ppu=0.55)]),
        node("Label", [at(0.5, 0, (0, 0), (700, 120), (0.5, 0)), text("HOLD TO PRINT", 68)]),
    ], enter=(0, -60), delay=0.2, interactive=False)
    # The start reward (more paper for a video) shows and hides itself on the start screen.
    reward = {"prefab": "prefabs/launch/katanas_rv_button.json", "name": "StartReward",
              "overrides": {"RectTransform.anchorMin": [1, 0], "RectTransform.anchorMax": [1, 0],
                            "RectTransform.anchoredPosition": [-250, 315]}}
    return screen("StartScreen", [title, zone_bar(), sound, haptic, settings, shop, hint, reward])


# ---- Game HUD -----------------------------------------------------------------------------

def game_hud():
    playing = ["GAME", "GAME_BONUS", "ENDING"]
    score = element("Score", at(0.5, 1, (-30, -40), (370, 130), (0.5, 1)), playing, [
        node("Back", [FULL, image("panel", PILL, sliced=True, ppu=0.55)]),
        node("Value", [FULL, text("<sprite=0> 0", 72, margins=[20, 0, 20, 0], autoSize=True, fontSizeMin=30,
                                  spriteAsset={"asset": "ui/score_counter.json"}),
                       {"type": "ScoreText", "text": {"ref": "Score/Value", "component": "Text"}}]),
    ], enter=(0, 120), interactive=False)
    won = at(0.5, 1, (0, -470), (300, 130), (0.5, 1))
    multiplier = element("Multiplier", at(1, 1, (-40, -200), (300, 130), (1, 1)),
                         ["ENDING", "GAME_WON", "GAME_WON_MULTIPLIER"], layouts={"GAME_WON": won, "GAME_WON_MULTIPLIER": won},
                         children=[
        node("Value", [FULL, text("x1", 96, [1, 0.85, 0.3, 1]),
                       {"type": "EndingMultiplicatorManager", "text": {"ref": "Multiplier/Value", "component": "Text"}}]),
    ], enter=(80, 0), interactive=False)
    keys = element("Keys", at(0, 1, (40, -40), (220, 120), (0, 1)), playing, [
        node("Back", [FULL, image("panel", PILL, sliced=True, ppu=0.55)]),
        node("Value", [FULL, text("<sprite=0>0", 68, [1, 0.85, 0.3, 1], margins=[16, 0, 16, 0],
                                  spriteAsset={"asset": "ui/key_counter.json"}),
                       {"type": "EndingKeysManager", "text": {"ref": "Keys/Value", "component": "Text"},
                        "menuElement": {"ref": "Keys", "component": "MenuElement"}}]),
    ], enter=(-80, 0), interactive=False)
    return screen("GameHud", [score, multiplier, keys])


# ---- End screens --------------------------------------------------------------------------

def headline(name, used, messages_over, messages_won):
    return element(name, at(0.5, 1, (0, -330), (1000, 200), (0.5, 0.5)), used, [
        node("Label", [FULL, text("", 110, autoSize=True, fontSizeMin=50),
                       {"type": "EndingText", "text": {"ref": name + "/Label", "component": "Text"},
                        "gameOverMsg": messages_over, "gameWonMsg": messages_won}]),
    ], enter=(0, 80), scale=0.6, interactive=False)


def dim(name, used):
    return element(name, FULL, used, [node("Shade", [FULL, image(None, DIM)])], enter=(0, 0), scale=1.0,
                   interactive=False)


def revive_screen():
    used = ["GAME_OVER_REVIVE"]
    panel = element("Offer", at(0.5, 0.5, (0, -110), (820, 940), (0.5, 0.5)), used, [
        node("Card", [FULL, image("panel", WHITE, sliced=True, ppu=0.5)]),
        node("Title", [at(0.5, 1, (0, -50), (760, 100), (0.5, 1)), text("CONTINUE?", 76, INK)]),
        node("Ring Back", [at(0.5, 1, (0, -180), (330, 330), (0.5, 1)), image("circle", [0.9, 0.91, 0.96, 1])]),
        node("Ring", [at(0.5, 1, (0, -180), (330, 330), (0.5, 1)),
                      image("timer_ring", ORANGE, imageType="Filled", fillMethod="Radial360", fillOrigin=2,
                            fillClockwise=True, fillAmount=1)]),
        node("Seconds", [at(0.5, 1, (0, -265), (300, 160), (0.5, 1)), text("5", 130, INK)]),
        raised_button("Revive", at(0.5, 0, (0, 120), (640, 170), (0.5, 0)), GREEN, "REVIVE", "video",
                      [call("Offer", "ReviveButton", "WatchVideo")], label_size=70),
    ], components=[{"type": "ReviveButton", "timerImage": {"ref": "Offer/Ring", "component": "Image"},
                    "timerText": {"ref": "Offer/Seconds", "component": "Text"}, "timerValue": 5, "delay": 0.3}],
        enter=(0, -200), scale=0.8)
    no = element("NoThanks", at(0.5, 0, (0, 300), (600, 110), (0.5, 0.5)), used, [
        node("Hit", [FULL, image(None, [0, 0, 0, 0], raycast=True),
                     {"type": "Button", "onClick": [call("Offer", "ReviveButton", "NoThank")]}],
             [node("Label", [FULL, text("No thanks", 60, [1, 1, 1, 0.9])])])],
        enter=(0, -60), delay=0.8)
    return screen("ReviveScreen", [panel, no])


def retry_screen():
    retry = element("Retry", at(0.5, 0, (0, 420), (640, 180), (0.5, 0.5)), ["GAME_OVER"], [
        raised_button("Button", rect((0, 0), (1, 1)), ORANGE, "RETRY", "retry", [call("Retry", "RetryButton", "Retry")],
                      label_size=74)], components=[{"type": "RetryButton"}], enter=(0, -120), delay=0.2)
    return screen("RetryScreen", [retry])


def win_screen():
    used = ["GAME_WON_MULTIPLIER"]
    values = [2, 3, 5, 3, 2]
    colors = [GREEN, BLUE, ORANGE, BLUE, GREEN]
    cells = []
    for k, (v, c) in enumerate(zip(values, colors)):
        cells.append(node("Cell %d" % k, [rect((k / 5.0, 0), ((k + 1) / 5.0, 1), (0, 0), (-10, 0)),
                                          image("button", c, sliced=True, ppu=0.6)],
                          [node("Label", [FULL, text("x%d" % v, 54)])]))
    track = node("Track", [at(0.5, 1, (0, -265), (800, 110), (0.5, 1))], cells + [
        node("Pointer", [at(0.5, 1, (-400, 30), (116, 96), (0.5, 0))], [
            node("Tip", [at(0.5, 0, (0, 14), (50, 50), (0.5, 1)), image("play", INK)], transform={"euler": [0, 0, -90]}),
            node("Bubble", [FULL, image("panel", INK, sliced=True, ppu=0.5)]),
            node("Value", [FULL, text("X2", 54, WHITE)]),
        ]),
    ])
    track["components"] += [{"type": "MultiplierSelector", "pointer": {"ref": "Offer/Card/Track/Pointer", "component": "RectTransform"},
                             "values": values, "trackWidth": 800, "sweepSeconds": 0.9},
                            {"type": "RewardSetMultplier"}]
    track["components"][1]["enabled"] = False
    button = raised_button("Claim", at(0.5, 0, (0, 60), (640, 170), (0.5, 0)), GREEN, "", "video",
                           [call("Offer/Card/Claim/Face", "MultiplierButton", "OnClick")],
                           extra=[{"type": "MultiplierButton"}], icon_left=True)
    button["children"][1]["children"].append(
        node("Reward", [rect((0, 0), (1, 1), (30, 6), (-120, 0)), text("+0", 70, autoSize=True, fontSizeMin=30)]))
    button["children"][1]["children"].append(node("Coin", [at(1, 0.5, (-70, 4), (80, 80), (0.5, 0.5)), image("coin")]))
    card = node("Card", [rect((0, 0), (1, 1)), image("panel", WHITE, sliced=True, ppu=0.5)], [
        node("Title", [at(0.5, 1, (0, -36), (760, 90), (0.5, 1)), text("MULTIPLY YOUR COINS", 56, INK, autoSize=True, fontSizeMin=30)]),
        track, button])
    offer = element("Offer", at(0.5, 0.5, (0, -120), (900, 700), (0.5, 0.5)), used, [card],
                    components=[{"type": "GamifiedMultiplierManager",
                                 "animator": {"ref": "Offer/Card/Track", "component": "MultiplierSelector"},
                                 "_multiplierText": {"ref": "Offer/Card/Track/Pointer/Value", "component": "Text"},
                                 "_multiplierReardText": {"ref": "Offer/Card/Claim/Face/Reward", "component": "Text"},
                                 "_multiplierUI": {"ref": "Offer/Card"}}],
                    enter=(0, -200), scale=0.8)
    no = element("NoThanks", at(0.5, 0, (0, 300), (600, 110), (0.5, 0.5)), used, [
        node("Hit", [FULL, image(None, [0, 0, 0, 0], raycast=True), {"type": "NoThanksButton"},
                     {"type": "Button", "onClick": [call("NoThanks/Hit", "NoThanksButton", "OnClick")]}],
             [node("Label", [FULL, text("No thanks", 60, [1, 1, 1, 0.9])])])],
        enter=(0, -60), delay=1.0)
    tap = element("TapToContinue", at(0.5, 0, (0, 420), (900, 110), (0.5, 0.5)), ["GAME_WON"], [
        node("Label", [FULL, text("TAP TO CONTINUE", 64, [1, 1, 1, 0.9])])], enter=(0, -40), delay=0.6,
        interactive=False)
    return screen("WinScreen", [offer, no, tap])


# ---- Settings pop-up ----------------------------------------------------------------------

def settings_row(name, y, icon, label, components, control):
    return node(name, [at(0.5, 1, (0, y), (700, 130), (0.5, 1)), {"type": "ListSubElement"}] + components, [
        node("Icon", [at(0, 0.5, (50, 0), (80, 80), (0.5, 0.5)), image(icon, INK)]),
        node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(label, 54, INK, align="Left", margins=[110, 0, 200, 0])]),
    ] + control)


def toggle(name_path):
    return [node("Switch", [at(1, 0.5, (-10, 0), (170, 90), (1, 0.5)), image("button", [0.78, 0.8, 0.88, 1], raycast=True, sliced=True, ppu=0.9),
                            {"type": "Toggle", "isOn": True, "graphic": {"ref": name_path + "/Switch/On", "component": "Image"}}]
                 + [], [
        node("On", [FULL, image("button", BLUE, sliced=True, ppu=0.9), {"type": "MainSettingsColor", "_image": {"ref": name_path + "/Switch/On", "component": "Image"}}]),
        node("Knob", [at(1, 0.5, (-12, 4), (66, 66), (1, 0.5)), image("circle", WHITE)]),
    ])]


def settings_popup():
    base = "Panel/Card/List"
    sound = settings_row("Sound", -40, "sound_on", "Sound", [], toggle(base + "/Sound"))
    sound["children"][-1]["components"].append({"type": "SoundToggle"})
    haptic = settings_row("Haptics", -190, "vibration_on", "Vibration", [], toggle(base + "/Haptics"))
    haptic["children"][-1]["components"].append({"type": "HapticToggle"})
    privacy = settings_row("Privacy", -340, "lock", "Privacy settings",
                           [image(None, [0, 0, 0, 0], raycast=True), {"type": "Button"}, {"type": "WithdrawConsentButton"}],
                           [node("Arrow", [at(1, 0.5, (-30, 0), (64, 64), (1, 0.5)), image("arrow_right", INK)])])
    card = node("Card", [at(0.5, 0.5, (0, 0), (820, 760), (0.5, 0.5)), image("panel", WHITE, sliced=True, ppu=0.5),
                         {"type": "SecondarySettingsColor", "_image": {"ref": "Panel/Card", "component": "Image"}}], [
        node("Header", [at(0.5, 1, (0, 0), (820, 150), (0.5, 1)), image("panel", BLUE, sliced=True, ppu=0.5),
                        {"type": "MainSettingsColor", "_image": {"ref": "Panel/Card/Header", "component": "Image"}}], [
            node("Title", [FULL, text("SETTINGS", 68)]),
            node("Close", [at(1, 0.5, (-24, 0), (110, 110), (1, 0.5)), image("circle", [1, 1, 1, 0.25], raycast=True),
                           {"type": "Button"}, {"type": "CloseSettingsButton"}], [
                node("Icon", [at(0.5, 0.5, (0, 0), (60, 60), (0.5, 0.5)), image("close")])]),
        ]),
        node("List", [at(0.5, 1, (0, -170), (700, 560), (0.5, 1)), {"type": "ListElement"}], [sound, haptic, privacy]),
    ])
    panel = node("Panel", [FULL, {"type": "CanvasGroup"}], [
        node("Dim", [FULL, image(None, DIM, raycast=True)]), card])
    return {"name": "SettingsPopUp", "components": [FULL, {"type": "PopUpSettings", "panel": {"ref": "Panel"}}],
            "children": [panel]}


# ---- Shop screen --------------------------------------------------------------------------

SHOP_BACK = [0.15, 0.19, 0.42, 1]
SHOP_CARD = [0.21, 0.26, 0.52, 1]
GOLD = [1.0, 0.8, 0.22, 1]


def shop_item():
    """One tile: a white card on its shadow, the gold outline of the highlighted tile, the icon,
    the green check of the skin in use and the count of a skin collected in parts."""
    return {"name": "ShopItem", "components": [
        rect((0, 0), (0, 0), (0, 0), (240, 240)),
        {"type": "Toggle", "targetGraphic": {"ref": "Face", "component": "Image"},
         "graphic": {"ref": "Check", "component": "Image"}, "pressedScale": 0.95,
         "disabledColor": [0.8, 0.84, 0.96, 1]},
        {"type": "ItemVisual", "toggle": {"ref": "", "component": "Toggle"},
         "background": {"ref": "Face", "component": "Image"}, "shadow": {"ref": "Shadow", "component": "Image"},
         "outline": {"ref": "Outline", "component": "Image"}, "icon": {"ref": "Icon", "component": "Image"},
         "quantity": {"ref": "Count/Label", "component": "Text"},
         "itemVisualData": {"asset": "shop/ui/item_visual.json"}}],
        "children": [
            node("Outline", [rect((0, 0), (1, 1), (0, -4), (26, 30)), image("panel", GOLD, sliced=True, ppu=0.45)]),
            node("Shadow", [rect((0, 0), (1, 1), (0, -10), (0, 0)), image("panel", [0, 0, 0, 0.25], sliced=True, ppu=0.5)]),
            node("Face", [FULL, image("panel", WHITE, raycast=True, sliced=True, ppu=0.5)]),
            node("Icon", [rect((0, 0), (1, 1), (0, 0), (-44, -44)), image("skin", preserveAspect=True)]),
            node("Check", [at(1, 1, (-12, -12), (60, 60), (1, 1)), image("check", GREEN)]),
            node("Count", [at(0.5, 0, (0, 16), (120, 48), (0.5, 0)), image("panel", PILL, sliced=True, ppu=0.7)], [
                node("Label", [FULL, text("0/1", 32)])]),
        ]}


def shop_page():
    """A page: the grid of tiles, sized to the swipe view by PageVisual and DynamicGridLayoutGroupCanvas."""
    return {"name": "ShopPage", "components": [
        rect((0, 0.5), (0, 0.5), (0, 0), (880, 880), (0, 0.5)),
        {"type": "PageVisual", "itemPrefab": {"asset": "prefabs/ui/shop_item.json"},
         "dynamicGridLayoutGroupCanvas": {"ref": "Grid", "component": "DynamicGridLayoutGroupCanvas"}}],
        "children": [
            node("Grid", [FULL, {"type": "GridLayoutGroup", "padding": [28, 28, 28, 28], "spacing": [34, 34],
                                 "childAlignment": "MiddleCenter", "constraint": "FixedColumnCount", "constraintCount": 3},
                          {"type": "DynamicGridLayoutGroupCanvas",
                           "gridLayoutGroup": {"ref": "Grid", "component": "GridLayoutGroup"}}])]}


def shop_category():
    """A category's panel: its pages side by side, moved by the swipe view."""
    return {"name": "ShopCategory", "components": [
        rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)),
        {"type": "CategoryVisual", "pagePrefab": {"asset": "prefabs/ui/shop_page.json"}}]}


def shop_screen():
    """The shop: the preview of the skin in use turning on a spotlight, the page's title, the swipe
    view of pages with its dots, the video and buy buttons, and the close button. It starts hidden
    (ShopVisual shows it through its canvas group); the preview camera and the model's holder live
    in the scene (the game scene wires them)."""
    preview = node("Preview", [at(0.5, 1, (0, -180), (560, 520), (0.5, 1)),
                               {"type": "ShopPreview", "preview2D": {"ref": "Preview/Icon", "component": "Image"},
                                "preview3D": {"ref": "Preview/Picture", "component": "RawImage"},
                                "popStartScale": [0.7, 0.7, 0.7], "popEndScale": [1, 1, 1]}], [
        node("Glow", [rect((0, 0), (1, 1), (0, 0), (80, 80)), image("soft_circle", [0.55, 0.7, 1.0, 0.55])]),
        node("Stand", [at(0.5, 0, (0, 30), (420, 70), (0.5, 0.5)), image("soft_circle", [0.04, 0.05, 0.16, 0.45])]),
        node("Picture", [FULL, {"type": "RawImage", "raycastTarget": False}]),
        node("Icon", [rect((0, 0), (1, 1), (0, 0), (-120, -120)), image("skin", preserveAspect=True)]),
    ])
    title = node("PageTitle", [at(0.5, 1, (0, -720), (900, 100), (0.5, 1)), text("BLADES", 70),
                               {"type": "ShopTitle", "title": {"ref": "PageTitle", "component": "Text"}}])
    swipe = node("Swipe", [at(0.5, 1, (0, -830), (880, 880), (0.5, 1)),
                           image("panel", SHOP_CARD, raycast=True, sliced=True, ppu=0.35),
                           {"type": "RectMask2D"},
                           {"type": "ScrollRect", "content": None, "horizontal": True, "paged": True}])
    del swipe["components"][3]["content"]
    dots = node("Dots", [at(0.5, 1, (0, -1740), (600, 44), (0.5, 0.5)),
                         {"type": "ShopDots", "circleSprite": {"asset": ICONS + "circle"},
                          "outlineSprite": {"asset": ICONS + "soft_circle"}, "dotSize": 34,
                          "container": {"ref": "Dots/Row"}}], [
        node("Row", [FULL, {"type": "HorizontalLayoutGroup", "spacing": 22, "childAlignment": "MiddleCenter"}])])
    reward = raised_button("Reward", at(0.5, 0, (-230, 70), (420, 150), (0.5, 0)), ORANGE, "FREE!", "video",
                           [], label_size=58, extra=[], button_type="Button")
    reward["components"].append({"type": "ButtonReward", "button": {"ref": "Reward/Face", "component": "Button"},
                                 "cost": {"ref": "Reward/Face/Label", "component": "Text"},
                                 "icon": {"ref": "Reward/Face/Coin", "component": "Image"}})
    reward["children"][1]["children"].append(node("Coin", [at(1, 0.5, (-56, 4), (64, 64), (0.5, 0.5)), image("coin")]))
    reward["children"][1]["children"][1]["components"][0] = rect((0, 0), (1, 1), (10, 6), (-150, 0))
    buy = raised_button("Buy", at(0.5, 0, (230, 70), (420, 150), (0.5, 0)), GREEN, "600", "coin", [],
                        label_size=62, button_type="Button")
    buy["components"].append({"type": "ButtonPayment", "button": {"ref": "Buy/Face", "component": "Button"},
                              "cost": {"ref": "Buy/Face/Label", "component": "Text"},
                              "icon": {"ref": "Buy/Face/Icon", "component": "Image"}})
    payment = node("Payment", [FULL, {"type": "ShopPayment", "rewardButton": {"ref": "Reward", "component": "ButtonReward"},
                                      "paymentButton": {"ref": "Buy", "component": "ButtonPayment"},
                                      "message": {"ref": "Message", "component": "MessageViewer"},
                                      "shopPurchaseData": {"asset": "shop/ui/shop_purchase.json"}}])
    message = node("Message", [at(0.5, 0, (0, 250), (900, 70), (0.5, 0)), text("", 40, [1, 1, 1, 0.85]),
                               {"type": "LayoutElement", "preferredWidth": 900},
                               {"type": "MessageViewer", "text": {"ref": "Message", "component": "Text"},
                                "layoutElement": {"ref": "Message", "component": "LayoutElement"}}])
    close = node("Close", [at(1, 1, (-40, -40), (124, 124), (1, 1))], round_button("Close", "close",
                 [call("", "ShopVisual", "Hide")]))
    header = node("Header", [at(0.5, 1, (0, -40), (360, 124), (0.5, 1)), text("SHOP", 76)])
    coins = node("Coins", [at(0, 1, (40, -40), (330, 120), (0, 1)),
                           {"type": "CurrencyCounter", "rewardType": "Coin", "rewardIcon": {"asset": ICONS + "coin"},
                            "iconImage": {"ref": "Coins/Coin", "component": "Image"},
                            "amountLabel": {"ref": "Coins/Amount", "component": "Text"},
                            "particleContainer": {"ref": "", "component": "RectTransform"},
                            "animationConfig": {"asset": "shop/ui/coin_flight.json"}}], [
        node("Back", [FULL, image("panel", PILL, sliced=True, ppu=0.55)]),
        node("Coin", [at(0, 0.5, (64, 0), (92, 92), (0.5, 0.5)), image("coin")]),
        node("Amount", [FULL, text("0", 62, align="Left", margins=[124, 0, 30, 0], autoSize=True, fontSizeMin=30)]),
    ])
    return {"name": "ShopScreen", "components": [
        FULL, {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        {"type": "ShopVisual", "scrollRect": {"ref": "Swipe", "component": "ScrollRect"},
         "shopPayment": {"ref": "Payment", "component": "ShopPayment"},
         "shopPreview": {"ref": "Preview", "component": "ShopPreview"},
         "categoryContainer": {"ref": "Swipe"}, "shopVisualData": {"asset": "shop/ui/shop_visual.json"}}],
        "children": [
            node("Backdrop", [FULL, image(None, SHOP_BACK, raycast=True)]),
            node("Rays", [at(0.5, 1, (0, -440), (1400, 1400), (0.5, 0.5)), image("soft_circle", [0.42, 0.52, 0.95, 0.35])]),
            header, coins, preview, title, swipe, dots, message, payment, reward, buy, close]}


def shop_data():
    """The screen's data assets (assets/shop/ui/)."""
    write("shop/ui/shop_visual.json", {"displayShadowIcon": True, "categoryPrefab": "prefabs/ui/shop_category.json"})
    write("shop/ui/item_visual.json", {"defaultSprite": ICONS + "lock", "backgroundColor": WHITE,
                                      "shadowColor": [0.03, 0.05, 0.2, 0.35], "outlineColor": GOLD})
    write("shop/ui/shop_purchase.json", {"ease": "OutQuad", "duration": 2.2,
                                        "tickRateCurve": {"keys": [[0, 0.07, 0, 0.1], [0.7, 0.16, 0.3, 0.3], [1, 0.42, 1.2, 1.2]]}})
    write("shop/ui/coin_flight.json", {"disc": {"range": 360, "radiusMin": 1, "radiusMax": 1.2, "radiusFactor": 160},
                                      "spreadDuration": 0.45, "transitionDuration": 0.25, "gatherDuration": 0.8,
                                      "allTogether": False})


# ---- The whole interface ------------------------------------------------------------------

def game_ui():
    background = element("Background", FULL, ["START", "GAME_OVER", "GAME_WON", "SHOP"], [
        node("Catcher", [FULL, image(None, [0, 0, 0, 0], raycast=True), {"type": "BackgroundButton", "pressedScale": 1.0}])],
        enter=(0, 0), scale=1.0)
    children = [
        background,
        dim("EndDim", ["GAME_OVER", "GAME_OVER_REVIVE", "GAME_WON", "GAME_WON_MULTIPLIER"]),
        {"prefab": "prefabs/ui/game_hud.json", "name": "GameHud"},
        {"prefab": "prefabs/ui/start_screen.json", "name": "StartScreen",
         "overrides": {"SettingsButton/Face:Button.onClick": [call("SettingsPopUp", "PopUpSettings", "Show")]}},
        coin_pill("Coins", ["START", "GAME", "GAME_BONUS", "ENDING", "GAME_WON", "GAME_WON_MULTIPLIER", "SHOP"]),
        headline("Headline", ["GAME_OVER", "GAME_OVER_REVIVE", "GAME_WON", "GAME_WON_MULTIPLIER"],
                 ["Out of paper!", "So close!", "Almost there!"], ["Level complete!", "Brilliant cut!", "Awesome!"]),
        {"prefab": "prefabs/ui/revive_screen.json", "name": "RevivePanel"},
        {"prefab": "prefabs/ui/retry_screen.json", "name": "RetryPanel"},
        {"prefab": "prefabs/ui/win_screen.json", "name": "WinPanel"},
        {"prefab": "prefabs/ui/shop_screen.json", "name": "ShopScreen",
         "overrides": {"ShopVisual.background": {"ref": "Background"}}},
        {"prefab": "prefabs/ui/settings_popup.json", "name": "SettingsPopUp"},
    ]
    return {"name": "GameUI", "components": [{"type": "RectTransform"},
                                             {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
            "children": children}


if __name__ == "__main__":
    write("prefabs/ui/start_screen.json", start_screen())
    write("prefabs/ui/game_hud.json", game_hud())
    write("prefabs/ui/revive_screen.json", revive_screen())
    write("prefabs/ui/retry_screen.json", retry_screen())
    write("prefabs/ui/win_screen.json", win_screen())
    write("prefabs/ui/settings_popup.json", settings_popup())
    write("prefabs/ui/shop_item.json", shop_item())
    write("prefabs/ui/shop_page.json", shop_page())
    write("prefabs/ui/shop_category.json", shop_category())
    write("prefabs/ui/shop_screen.json", shop_screen())
    shop_data()
    write("prefabs/ui/game_ui.json", game_ui())
