#!/usr/bin/env python3
"""Writes the picture book's scene content from tools/sources/routines.json
and tools/sources/book.json: the titles text (MyTitleText), the character's
pose controller, each chapter's step controller and content template, the
materials and the scene "AR". Same sources give the same bytes.

    make_book_scene.py ROOT OUT    (ROOT the repository, OUT the content folder)
"""
import json
import os
import sys

# The pose values in declared order; value n drives layer LAYERS[n].
POSES = """R_Grid L_Grid Walk NoHandWalk Sit HandsUp_R HandsUp_L OpenFoot SpineToFoint Forearm_UP_R
Forearm_UP_L OpenHandsUp_R OpenHandsUp_L PalmsUp_R PalmsUp_L CloseHands_R CloseHands_L HeadDown PalmsDown_R
PalmsDown_L PalmsSwitch_R PalmsSwitch_L headUp headLeft headRight lookAround blink PalmsSwitchOut_R
PalmsSwitchOut_L HandsUp2_R HandsUp2_L OpenMouth OpenTeeth PalmsSwitchOut2_R PalmsSwitchOut2_L
PalmsSwitchIn2_R PalmsSwitchIn2_L Forearm_In_R Forearm_In_L HandsUpClose_R HandsUpClose_L Private_part
OpenHandsOut_R OpenHandsOut_L Forearm_Out_R Forearm_Out_L Close_Eye SpineToLeft SpineToRight R_Grid_Cloth
L_Grid_Cloth R_Finger L_Finger Talking SpineToDown""".split()
LAYERS = [6, 7, 1, 2, 3, 4, 5] + list(range(8, 56))
assert len(POSES) == 55

# Where the parts sit below the character's object.
SPINE = "Spine"
HEAD = "Spine/Head"
EYES = "Spine/Head/Eyes"
MOUTH = "Spine/Head/Mouth"


def arm(side):
    return f"Spine/Arm{side}"


def forearm(side):
    return f"Spine/Arm{side}/Forearm{side}"


def hand(side):
    return f"Spine/Arm{side}/Forearm{side}/Hand{side}"


def fingers(side):
    return f"Spine/Arm{side}/Forearm{side}/Hand{side}/Fingers{side}"


def leg(side):
    return f"Spine/Leg{side}"


def hold(path, prop, value, length=1.0):
    return {"path": path, "property": prop, "keys": [[0, value], [length, value]]}


def swing(path, prop, a, b, length):
    return {"path": path, "property": prop, "keys": [[0, a], [length / 2, b], [length, a]]}


def mirrored(right):
    """A right-side pose and its left twin: angles turn the other way."""
    def make(side):
        sign = 1 if side == "R" else -1
        out = []
        for path_of, prop, value in right:
            path = path_of(side) if callable(path_of) else path_of
            v = value * sign if prop == "rotation" else value
            out.append(hold(path, prop, v))
        return out
    return make


# Each pose as curves on the character's parts. The character faces the
# child: its right arm is on the left of the page, so raising it outwards
# turns it clockwise (a negative angle).
def pose_curves():
    p = {}
    p["Walk"] = ([swing(leg("R"), "rotation", 18, -18, 1), swing(leg("L"), "rotation", -18, 18, 1),
                  swing(arm("R"), "rotation", -15, 15, 1), swing(arm("L"), "rotation", 15, -15, 1)], 1.0)
    p["NoHandWalk"] = ([swing(leg("R"), "rotation", 18, -18, 1), swing(leg("L"), "rotation", -18, 18, 1)], 1.0)
    p["Sit"] = ([hold(leg("R"), "scale", [1.15, 0.5]), hold(leg("L"), "scale", [1.15, 0.5]),
                 hold(SPINE, "position", [0, -18])], 1.0)
    p["SpineToFoint"] = ([hold(SPINE, "scale", [1, 0.92]), hold(HEAD, "scale", [0.96, 0.96])], 1.0)
    p["HeadDown"] = ([hold(HEAD, "position", [0, -3]), hold(EYES, "position", [0, -3])], 1.0)
    p["headUp"] = ([hold(HEAD, "position", [0, 2]), hold(EYES, "position", [0, 3])], 1.0)
    p["headLeft"] = ([hold(HEAD, "rotation", 12)], 1.0)
    p["headRight"] = ([hold(HEAD, "rotation", -12)], 1.0)
    p["lookAround"] = ([{"path": EYES, "property": "position",
                         "keys": [[0, [-3, 0]], [1, [3, 0]], [2, [-3, 0]]]}], 2.0)
    p["blink"] = ([{"path": EYES, "property": "scale",
                    "keys": [[0, [1, 1]], [2.7, [1, 1]], [2.8, [1, 0.1]], [2.9, [1, 1]], [3, [1, 1]]]}], 3.0)
    p["OpenMouth"] = ([hold(MOUTH, "scale", [1.2, 2.4])], 1.0)
    p["OpenTeeth"] = ([hold(MOUTH, "color", "#ffffff")], 1.0)
    p["Close_Eye"] = ([hold(EYES, "scale", [1, 0.12])], 1.0)
    p["SpineToLeft"] = ([hold(SPINE, "rotation", 8)], 1.0)
    p["SpineToRight"] = ([hold(SPINE, "rotation", -8)], 1.0)
    p["Talking"] = ([{"path": MOUTH, "property": "scale",
                      "keys": [[0, [1, 1]], [0.2, [1.1, 2.2]], [0.4, [1, 1]]]}], 0.4)
    p["SpineToDown"] = ([hold(leg("R"), "scale", [1.05, 0.75]), hold(leg("L"), "scale", [1.05, 0.75]),
                         hold(SPINE, "position", [0, -10])], 1.0)
    p["OpenFoot"] = ([hold(leg("R"), "rotation", -10), hold(leg("L"), "rotation", 10)], 1.0)
    p["Private_part"] = ([hold(arm("R"), "rotation", 22), hold(arm("L"), "rotation", -22),
                          hold(forearm("R"), "rotation", 25), hold(forearm("L"), "rotation", -25)], 1.0)
    sided = {
        "HandsUp": [(arm, "rotation", -165)],
        "HandsUp2": [(arm, "rotation", -90)],
        "Forearm_UP": [(arm, "rotation", -20), (forearm, "rotation", 150)],
        "Forearm_In": [(forearm, "rotation", 95)],
        "Forearm_Out": [(forearm, "rotation", -60)],
        "OpenHandsUp": [(arm, "rotation", -130), (hand, "scale", [1.25, 1.25])],
        "OpenHandsOut": [(arm, "rotation", -50), (hand, "scale", [1.25, 1.25])],
        "PalmsUp": [(hand, "rotation", 180), (forearm, "rotation", 80)],
        "PalmsDown": [(hand, "rotation", -90), (forearm, "rotation", 70)],
        "CloseHands": [(fingers, "scale", [1, 0.3]), (hand, "scale", [0.85, 0.85])],
        "PalmsSwitchOut": [(arm, "rotation", -55), (hand, "rotation", -40)],
        "PalmsSwitchOut2": [(arm, "rotation", -70), (forearm, "rotation", -40)],
        "PalmsSwitchIn2": [(arm, "rotation", 20), (forearm, "rotation", 60)],
        "HandsUpClose": [(arm, "rotation", -150), (fingers, "scale", [1, 0.3])],
        "Grid": [(fingers, "scale", [1, 0.35]), (hand, "scale", [0.9, 0.9])],
        "Grid_Cloth": [(arm, "rotation", 15), (forearm, "rotation", 20), (fingers, "scale", [1, 0.4])],
        "Finger": [(fingers, "scale", [0.6, 1.8])],
    }
    for base, right in sided.items():
        make = mirrored(right)
        for side in ("R", "L"):
            name = f"{side}_{base}" if base in ("Grid", "Grid_Cloth", "Finger") else f"{base}_{side}"
            p[name] = (make(side), 1.0)
    for side in ("R", "L"):
        sign = 1 if side == "R" else -1
        p[f"PalmsSwitch_{side}"] = ([swing(hand(side), "rotation", -35 * sign, 35 * sign, 0.6),
                                     hold(forearm(side), "rotation", 60 * sign)], 0.6)
    missing = [n for n in POSES if n not in p]
    assert not missing, missing
    return p


def character_controller():
    curves = pose_curves()
    clips = {"idle": {"length": 2, "curves": [
        {"path": SPINE, "property": "scale", "keys": [[0, [1, 1]], [1, [1, 1.025]], [2, [1, 1]]]}]}}
    layers = [{"name": "Base", "weight": 1, "default": "Idle",
               "states": [{"name": "Idle", "clip": "idle", "loop": True}]}]
    by_layer = sorted(zip(LAYERS, POSES))
    for layer, name in by_layer:
        c, length = curves[name]
        clips[name] = {"length": length, "curves": c}
        layers.append({"name": name, "weight": 0, "default": name,
                       "states": [{"name": name, "clip": name, "loop": True}]})
    return {"clips": clips, "layers": layers}


def chapter_controller(k, steps, poses):
    used = sorted({p for step in poses for p in step}, key=POSES.index)
    clips, states, transitions = {}, [], []
    n = len(steps)
    for j in range(1, n + 1):
        name = f"step{j}"
        curves = [
            {"path": "Main/Card", "property": "picture", "keys": [[0, f"pictures/steps/r{k}_s{j}.png"]]},
            {"path": "Main/Card", "property": "scale", "keys": [[0, [0.6, 0.6]], [0.25, [1.08, 1.08]], [0.4, [1, 1]]]},
        ]
        for p in used:
            on = p in poses[j - 1]
            keys = [[0, 0], [0.5, 1]] if on else [[0, 0]]
            curves.append({"path": "Main/Kid", "property": f"CharacterAnimionController.{p}", "keys": keys})
        clips[name] = {"length": 2, "curves": curves}
        states.append({"name": name, "clip": name})
        transitions.append({"from": name, "trigger": "Next", "to": f"step{j % n + 1}"})
        if j >= 2:
            transitions.append({"from": name, "trigger": "Back", "to": f"step{j - 1}"})
    return {"clips": clips, "layers": [{"name": "Base", "default": "step1", "states": states,
                                        "transitions": transitions}]}


ITEM_CONTROLLER = {
    "clips": {"still": {"length": 1, "curves": [{"property": "rotation", "keys": [[0, 0]]},
                                                 {"property": "scale", "keys": [[0, [1, 1]]]}]},
              "wiggle": {"length": 0.8, "curves": [
                  {"property": "rotation", "keys": [[0, 0], [0.2, 15], [0.4, -15], [0.6, 10], [0.8, 0]]},
                  {"property": "scale", "keys": [[0, [1, 1]], [0.2, [1.25, 1.25]], [0.8, [1, 1]]]}]}},
    "layers": [{"name": "Base", "default": "Still",
                "states": [{"name": "Still", "clip": "still", "loop": True}, {"name": "Wiggle", "clip": "wiggle"}],
                "transitions": [{"from": "any", "trigger": "play", "to": "Wiggle"},
                                {"from": "Wiggle", "exitTime": 1, "to": "Still"}]}]
}


def image(color, picture=None, hit=True):
    c = {"type": "Image", "color": color}
    if picture:
        c["sprite"] = picture
    if not hit:
        c["raycastTarget"] = False
    return c


def part(name, pos, size, color, anchor=(0.5, 0.5), pivot=(0.5, 0.5), children=None):
    o = {"name": name, "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
                                "pos": list(pos), "size": list(size)},
         "components": [image(color)]}
    if children:
        o["children"] = children
    return o


def character(root, skin, shirt, trousers):
    """A child of parts, about 120 page units tall, standing on its origin."""
    def arm_of(side):
        x = 0 if side == "R" else 1
        return part(f"Arm{side}", (0, -2), (9, 26), shirt, anchor=(x, 1), pivot=(0.5, 1), children=[
            part(f"Forearm{side}", (0, 1), (8, 24), shirt, anchor=(0.5, 0), pivot=(0.5, 1), children=[
                part(f"Hand{side}", (0, 1), (10, 10), skin, anchor=(0.5, 0), pivot=(0.5, 1), children=[
                    part(f"Fingers{side}", (0, 1), (8, 6), skin, anchor=(0.5, 0), pivot=(0.5, 1))])])])

    def leg_of(side):
        x = 0.28 if side == "R" else 0.72
        return part(f"Leg{side}", (0, 2), (12, 44), trousers, anchor=(x, 0), pivot=(0.5, 1), children=[
            part(f"Foot{side}", (0, 0), (16, 7), "#4a3b36", anchor=(0.5, 0), pivot=(0.5, 0.5))])

    head = part("Head", (0, 1), (34, 34), skin, anchor=(0.5, 1), pivot=(0.5, 0), children=[
        part("Hair", (0, 2), (36, 12), "#3b2a20", anchor=(0.5, 1), pivot=(0.5, 1)),
        {"name": "Eyes", "rect": {"pos": [0, 3], "size": [20, 5]}, "children": [
            part("EyeR", (-6, 0), (5, 5), "#2b2b2b"), part("EyeL", (6, 0), (5, 5), "#2b2b2b")]},
        part("Mouth", (0, -8), (10, 2.5), "#b33a3a")])
    spine = part("Spine", (0, 0), (32, 40), shirt, anchor=(0.5, 0.5), pivot=(0.5, 0),
                 children=[leg_of("R"), leg_of("L"), head, arm_of("R"), arm_of("L")])
    return spine


def paths_under(tree, prefix):
    out = {}
    def walk(o, at):
        here = f"{at}/{o['name']}"
        out[o["name"]] = here
        for c in o.get("children", []):
            walk(c, here)
    walk(tree, prefix)
    return out


def chapter_template(k, routine, chapter):
    root = f"Chapter{k}"
    kid_at = f"{root}/Main/Kid"
    spine = character(kid_at, "#f2c9a0", routine["theme"], "#2e4a7d")
    where = paths_under(spine, kid_at)
    skin = [where[n] for n in ("Head", "HandR", "HandL", "FingersR", "FingersL")]
    clothes = [where[n] for n in ("Spine", "ArmR", "ArmL", "ForearmR", "ForearmL", "LegR", "LegL")]
    item = chapter["item"]
    steps = routine["steps"]
    return {
        "name": root,
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "components": [
            {"type": "Animator", "controller": f"anim/book/chapter{k}.json"},
            {"type": "ChapterController", "chapaterNo": k, "anims": root, "main": f"{root}/Main",
             "chapterAudio": [f"sounds/narration/r{k}_s{j}.wav" for j in range(1, len(steps) + 1)],
             "disObj": f"{root}/Main/Scenery", "MesTransParents": kid_at},
        ],
        "children": [{
            "name": "Main", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "children": [
                {"name": "Scenery", "rect": {"pos": [0, -14], "size": [196, 190]},
                 "components": [{"type": "DisapearObj", "target": f"{root}/Main/Scenery/Backdrop"}],
                 "children": [
                     {"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      "components": [image(chapter["backdrop"] + "f0")],
                      "children": [part("Floor", (0, 0), (196, 46), "#ffffffa0", anchor=(0.5, 0),
                                        pivot=(0.5, 0))]}]},
                {"name": "Card", "rect": {"pos": [48, 30], "size": [84, 84]},
                 "components": [image("#ffffff", f"pictures/steps/r{k}_s1.png")]},
                {"name": "Kid", "rect": {"pos": [-42, -48], "size": [40, 120], "pivot": [0.5, 0]},
                 "components": [
                     {"type": "SkinnedMeshRenderer",
                      "materials": ["materials/book/skin.json", "materials/book/clothes.json"],
                      "slots": [{"parts": skin}, {"parts": clothes}]},
                     {"type": "TargetMeshTransparents", "targetRenderer": kid_at, "targetRendererNo": 1,
                      "targetMaterial": "materials/book/clear.json"},
                     {"type": "Animator", "controller": "anim/book/character.json"},
                     {"type": "CharacterAnimionController", "anim": kid_at},
                 ],
                 "children": [spine]},
                {"name": "Item", "rect": {"pos": [52, -52], "size": [46, 46]},
                 "components": [
                     image("#ffffff", f"pictures/games/book/{item}.png"),
                     {"type": "BoxCollider", "size": [46, 46]},
                     {"type": "Animator", "controller": "anim/book/item.json"},
                     {"type": "ARitem", "animator": f"{root}/Main/Item", "clip": f"sounds/games/book/{item}.wav",
                      "actionclip": "sounds/games/book/tap.wav"},
                     {"type": "PointerEventTrigger",
                      "onPointerClick": [{"target": f"{root}/Main/Item", "call": "ARitem.PlayAnimation"}]},
                 ]},
                {"name": "ItemName", "rect": {"pos": [52, -92], "size": [64, 30]},
                 "components": [
                     image("#ffffffe0"),
                     {"type": "BoxCollider", "size": [64, 30]},
                     {"type": "PointerEventTrigger",
                      "onPointerClick": [{"target": f"{root}/Main/Item", "call": "ARitem.PlayName"}]},
                 ],
                 "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                               "components": [{"type": "Text", "text": ITEM_NAMES[item], "fontSize": 16,
                                               "bold": True, "alignment": "MiddleCenter", "color": "#333333",
                                               "wrap": False, "raycastTarget": False}]}]},
            ]}]}


ITEM_NAMES = {}


def button(name, text, pos, size, color, call, font=44):
    return {"name": name, "rect": {"pos": list(pos), "size": list(size)},
            "components": [image(color), {"type": "Button", "onClick": [{"target": "Book", "call": f"ARController.{call}"}]}],
            "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                          "components": [{"type": "Text", "text": text, "fontSize": font, "bold": True,
                                          "alignment": "MiddleCenter", "color": "#ffffff", "wrap": False,
                                          "raycastTarget": False}]}]}


def scene(count):
    roots = [{"name": "ARCamera", "components": [{"type": "ArCamera"}]}]
    for k in range(1, count + 1):
        roots.append({"name": f"Page{k}", "components": [
            {"type": "ImageTarget", "picture": f"pictures/book/page{k}.png", "size": [210, 297], "page": k},
            {"type": "BoxCollider", "size": [210, 297]},
            {"type": "VisionAR", "Followobj": f"prefabs/book/chapter{k}.json"}]})
    roots.append({"name": "Book", "components": [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "ARController", "backBtn": "Canvas/ARUI/BackBtn", "transParentBtn": "Canvas/ARUI/SeeThroughBtn",
         "disapperBtn": "Canvas/ARUI/HideBtn", "soundBtn": "Canvas/ARUI/SoundBtn",
         "titleTxt": "Canvas/ARUI/TitleBar/Title", "acc": "Book", "ARUI": "Canvas/ARUI", "Targetimg": "Canvas/Hint",
         "itemcoliders": [f"Page{k}" for k in range(1, count + 1)]}]})
    y = -470
    panel = [
        {"name": "TitleBar", "rect": {"pos": [0, 470], "size": [1240, 120]},
         "components": [image("#1f2d3dd0")],
         "children": [{"name": "Title", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-40, 0]},
                       "components": [{"type": "Text", "text": "", "fontSize": 64, "bold": True,
                                       "alignment": "MiddleCenter", "color": "#ffffff", "wrap": False,
                                       "raycastTarget": False}]}]},
        button("BackBtn", "上一步", (-780, y), (260, 120), "#4d76b0", "BackAction"),
        button("RePlayBtn", "再做一次", (-490, y), (260, 120), "#8763bb", "RePlay"),
        button("SoundBtn", "聽旁白", (-200, y), (260, 120), "#a2661d", "PlaySound"),
        button("SeeThroughBtn", "透明", (90, y), (260, 120), "#2d8080", "TransparentMesh"),
        button("HideBtn", "收埋／顯示", (380, y), (260, 120), "#637c2f", "DisapperOther", font=40),
        button("NextBtn", "下一步", (760, y), (320, 130), "#1e6b2e", "NextAction", font=52),
    ]
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "ARUI", "active": False, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "children": panel},
        {"name": "Hint", "rect": {"pos": [0, 40], "size": [1200, 300]}, "components": [image("#1f2d3dc8", hit=False)],
         "children": [
             {"name": "Label", "rect": {"pos": [0, 45], "size": [1140, 130]},
              "components": [{"type": "Text", "text": "請將鏡頭對準圖書", "fontSize": 80, "bold": True,
                              "alignment": "MiddleCenter", "color": "#ffffff", "wrap": False,
                              "raycastTarget": False}]},
             {"name": "More", "rect": {"pos": [0, -75], "size": [1140, 80]},
              "components": [{"type": "Text", "text": "揭開圖書任何一頁，等故事出嚟", "fontSize": 48,
                              "alignment": "MiddleCenter", "color": "#ffe9a8", "wrap": False,
                              "raycastTarget": False}]}]},
        button("HomeBtn", "返回主目錄", (-760, 470), (340, 110), "#c0504d", "BackMain", font=44),
        button("DownloadBtn", "下載圖書", (800, 470), (280, 110), "#1864ab", "DownloadBook", font=44),
    ]}
    roots.append(canvas)
    return roots


def write(out, rel, value, comment):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"// {comment} Generated by tools/make-content; do not edit.\n")
        f.write(json.dumps(value, ensure_ascii=False, indent=1))
        f.write("\n")


def main():
    root, out = sys.argv[1], sys.argv[2]
    routines = json.load(open(os.path.join(root, "tools/sources/routines.json"), encoding="utf-8"))["routines"]
    book = json.load(open(os.path.join(root, "tools/sources/book.json"), encoding="utf-8"))["chapters"]
    games = json.load(open(os.path.join(root, "tools/sources/games/book.json"), encoding="utf-8"))
    for n in games["narration"]:
        ITEM_NAMES[n["file"][:-4]] = n["text"]
    if len(book) != len(routines):
        sys.exit(f"book.json: chapters: {len(book)} chapters for {len(routines)} routines")
    for k, (r, c) in enumerate(zip(routines, book), start=1):
        if len(c["poses"]) != len(r["steps"]):
            sys.exit(f"book.json: chapters[{k - 1}].poses: {len(c['poses'])} poses for {len(r['steps'])} steps")
        for j, step in enumerate(c["poses"]):
            for p in step:
                if p not in POSES:
                    sys.exit(f"book.json: chapters[{k - 1}].poses[{j}]: no pose value '{p}'")
        if c["item"] not in ITEM_NAMES:
            sys.exit(f"book.json: chapters[{k - 1}].item: '{c['item']}' has no spoken name in games/book.json")

    # Chapter lines end with a carriage return (the book cuts them there).
    titles = "".join(",".join(s["text"] for s in r["steps"]) + "\r" for r in routines)
    os.makedirs(os.path.join(out, "texts"), exist_ok=True)
    with open(os.path.join(out, "texts/MyTitleText.txt"), "w", encoding="utf-8", newline="") as f:
        f.write(titles)

    write(out, "anim/book/character.json", character_controller(),
          "The book's character: a base layer and 55 pose layers (weights from CharacterAnimionController).")
    write(out, "anim/book/item.json", ITEM_CONTROLLER, "A thing in a chapter wiggles on \"play\".")
    for k, (r, c) in enumerate(zip(routines, book), start=1):
        write(out, f"anim/book/chapter{k}.json", chapter_controller(k, r["steps"], c["poses"]),
              f"Chapter {k} ({r['title']}): one state a step, \"Next\" on (last to first), \"Back\" back.")
        write(out, f"prefabs/book/chapter{k}.json", chapter_template(k, r, c),
              f"Chapter {k} ({r['title']}) on its page.")
    write(out, "materials/book/skin.json", {"color": "#ffffff"}, "The character's own skin.")
    write(out, "materials/book/clothes.json", {"color": "#ffffff"}, "The character's own clothes.")
    write(out, "materials/book/clear.json", {"color": "#bfe3ff", "alpha": 0.3}, "See-through clothes.")
    write(out, "scenes/AR.json", scene(len(routines)),
          "The picture book: nine page targets with their chapters, the panel and the hint.")


if __name__ == "__main__":
    main()
