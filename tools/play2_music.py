"""The in-level music player of the driving scenes ("Play2", "level all", "freemode").

The music panel (four built-in song rows, the song picker of the music folder, reset and close
buttons), its no-permission notice and loading overlay, the music player object, and the first-run
permission panel. The scene generators call `music_objects` with their UI builder (scenekit.Ui or one
made from it), so the three scenes share one layout. Standard library only.
"""
from scenekit import call, obj, ref, ui_image, ui_rect, ui_text

SONGS = ["Sunny Drive", "Night Ride", "Hill Climb", "City Lights"]
PICKER_ROWS = 6
PANEL = (0.08, 0.1, 0.16, 0.96)
BUTTON = (0.2, 0.45, 0.85, 1)
WHITE = (1, 1, 1, 1)

# The panels the controller refers to: built in place of a scene's placeholders, keeping their ids.
PANEL_KEYS = ("musicCanvas", "musictutorial", "textcanvas", "loadingMusicObj")


def music_objects(ui, owner, reuse=None):
    """(canvas children, root objects, controller fields) of the music player owned by `owner`'s id.

    `reuse` maps keys of objects the scene already made ids for (its placeholders) to those ids.
    """
    reuse = dict(reuse or {})

    def oid(key):
        return reuse[key] if key in reuse else ui.id(key)

    def new():
        return ui.sc.ids()

    def text(name, value, anchor, pos, size, font=36, cid=None, align=4):
        t = ui_text(value, font, cid)
        t["alignment"] = align
        return obj(name, comps=[ui_rect(anchor, pos, size), t])

    def button(name, calls, anchor, pos, size, label, bid=None, active=None, color=BUTTON, sprite="Button",
               image_id=None, button_id=None, interactable=None):
        b = {"type": "Button", "onClick": calls}
        if button_id is not None:
            b["id"] = button_id
        if interactable is not None:
            b["interactable"] = interactable
        children = [text("Label", label, (0.5, 0.5), (0, 0), size, 34)] if label else []
        return obj(name, bid, active=active, comps=[ui_rect(anchor, pos, size),
                                                    ui_image(color, sprite, cid=image_id), b],
                   children=children)

    def layer(name, key, children, active=False, color=(0, 0, 0, 0.6)):
        return obj(name, oid(key) if key else new(), active=active,
                   comps=[ui_rect(stretch=True), ui_image(color)], children=children)

    def box(name, size, children, pos=(0, 0)):
        return obj(name, comps=[ui_rect((0.5, 0.5), pos, size), ui_image(PANEL)], children=children)

    songs_obj, player_obj, picker_obj = new(), new(), new()
    ui.ref["loadedsongObj"], ui.ref["musciSRObj"], ui.ref["songPicker"] = songs_obj, player_obj, picker_obj
    canvas_id = oid("musicCanvas")
    notice_id = oid("textcanvas")
    notice_text = new()

    # -------- the four built-in songs
    icons, bases, titles, credits, rows = [], [], [], [], []
    for k, title in enumerate(SONGS):
        base, icon, tid, cid = new(), new(), new(), new()
        bases.append(base)
        icons.append(icon)
        titles.append(tid)
        credits.append(cid)
        rows.append(obj("Song%d" % (k + 1), comps=[
            ui_rect((0.5, 0.5), (0, 250 - 140 * k), (1100, 124)),
            ui_image(WHITE, "SongRowGrey", cid=base),
            {"type": "Button", "onClick": [call(songs_obj, "PlaySongs1", "play%d" % (k + 1), "LoadedSongs")]}],
            children=[
                obj("Icon", comps=[ui_rect((0, 0.5), (70, 0), (96, 96)),
                                 ui_image(WHITE, "SongPlay", cid=icon, raycastTarget=False)]),
                text("Title", title, (0, 0.5), (540, 18), (800, 60), 40, tid, align=3),
                text("Credit", "", (0, 0.5), (540, -30), (800, 40), 24, cid, align=3)]))
    songs = obj("Songs", songs_obj, comps=[ui_rect(stretch=True), {
        "type": "LoadedSongs", "songs1": list(SONGS),
        "songTxt": [ref(i) for i in titles], "SingerTxt": [ref(i) for i in credits],
        "img": [ref(i) for i in icons], "imgBase": [ref(i) for i in bases],
        "play": "SongPlay", "pause": "SongPause", "selectedGreen": "SongRowGreen", "UnselectedGrey": "SongRowGrey",
        "playersong": ("MUSICSELECTION",)}], children=rows)

    close_btn, reset_btn = new(), new()
    close_button = new()
    reset_button = new()
    buttons = [
        button("Back", [call(owner, "musicBAcktoGamePlay")], (0.5, 0), (-570, 110), (300, 100), "Back"),
        button("MySongs", [call(picker_obj, "Open", component="SongPicker")], (0.5, 0), (-190, 110), (320, 100),
               "My songs"),
        obj("Reset", reset_btn, comps=[
            ui_rect((0.5, 0), (190, 110), (300, 100)), ui_image(BUTTON, "Button"),
            {"type": "Button", "id": reset_button, "onClick": []},
            {"type": "ResetBtn", "m_YourFirstButton": ref(reset_button)}],
            children=[text("Label", "Reset", (0.5, 0.5), (0, 0), (300, 100), 34)]),
        obj("Play", oid("playmusicBtn"), comps=[
            ui_rect((0.5, 0), (570, 110), (300, 100)), ui_image(BUTTON, "Button"),
            {"type": "Button", "id": close_button, "onClick": []},
            {"type": "CloseBtn", "m_YourFirstButton": ref(close_button)}],
            children=[text("Label", "Play", (0.5, 0.5), (0, 0), (300, 100), 34)]),
    ]
    panel = layer("MusicCanvas", "musicCanvas", [
        box("Panel", (1400, 1000), [text("Title", "Music", (0.5, 1), (0, -60), (800, 90), 60)]),
        songs] + buttons, color=(0, 0, 0, 0.7))

    # -------- the song picker: the sound files of the music folder, a page at a time
    prow_ids, ptext_ids, prows = [], [], []
    for k in range(PICKER_ROWS):
        bid, tid = new(), new()
        prow_ids.append(bid)
        ptext_ids.append(tid)
        prows.append(obj("Row%d" % k, comps=[
            ui_rect((0.5, 0.5), (0, 250 - 105 * k), (1000, 92)), ui_image((0.25, 0.3, 0.4, 1), "Button"),
            {"type": "Button", "id": bid, "onClick": [call(picker_obj, "Choose", k, "SongPicker")]}],
            children=[text("Name", "", (0.5, 0.5), (0, 0), (960, 80), 34, tid)]))
    status, prev_b, next_b = new(), new(), new()
    picker = obj("SongPicker", picker_obj, active=False, comps=[
        ui_rect(stretch=True), ui_image((0, 0, 0, 0.6)),
        {"type": "SongPicker", "rows": [ref(i) for i in prow_ids], "rowTexts": [ref(i) for i in ptext_ids],
         "statusText": ref(status), "nextButton": ref(next_b), "prevButton": ref(prev_b)}], children=[
        box("Panel", (1200, 960), [
            text("Title", "My songs", (0.5, 1), (0, -55), (800, 80), 52),
            text("Folder", "", (0.5, 1), (0, -115), (1100, 50), 26, status)]),
        ] + prows + [
        obj("Prev", comps=[ui_rect((0.5, 0), (-400, 90), (260, 90)), ui_image(BUTTON, "Button"),
                         {"type": "Button", "id": prev_b,
                          "onClick": [call(picker_obj, "PrevPage", component="SongPicker")]}],
            children=[text("Label", "Previous", (0.5, 0.5), (0, 0), (260, 90), 32)]),
        button("Cancel", [call(picker_obj, "Close", component="SongPicker")], (0.5, 0), (0, 90), (260, 90),
               "Cancel"),
        obj("Next", comps=[ui_rect((0.5, 0), (400, 90), (260, 90)), ui_image(BUTTON, "Button"),
                         {"type": "Button", "id": next_b,
                          "onClick": [call(picker_obj, "NextPage", component="SongPicker")]}],
            children=[text("Label", "Next", (0.5, 0.5), (0, 0), (260, 90), 32)]),
    ])

    # -------- the notice (no permission, or a song that cannot be played) and the loading overlay
    notice = layer("TextCanvas", "textcanvas", [box("Panel", (1200, 520), [
        text("Text", "", (0.5, 0.5), (0, 70), (1100, 260), 38, notice_text),
        button("OK", [call(notice_id, "SetActive", False)], (0.5, 0), (0, 90), (260, 100), "OK")])])
    tutorial = layer("MusicTutorial", "musictutorial", [])
    loading = layer("LoadingMusic", "loadingMusicObj", [
        text("Text", "Loading song...", (0.5, 0.5), (0, 0), (800, 100), 52)], color=(0, 0, 0, 0.45))
    loading["components"][1]["raycastTarget"] = False  # the player may drive on while the song loads

    # -------- the first-run permission panel
    perm_panel, perm_status, perm_ok = new(), new(), new()
    perm_adder = new()
    permission = obj("PermissionPanel", perm_panel, active=False, comps=[
        ui_rect(stretch=True), ui_image((0, 0, 0, 0.7))], children=[box("Panel", (1300, 700), [
            text("Title", "Permissions", (0.5, 1), (0, -70), (900, 90), 60),
            text("Text", "The music player reads the songs on your phone, and the game asks for the phone and "
                 "location permissions too.", (0.5, 0.5), (0, 90), (1150, 160), 36),
            text("Status", "", (0.5, 0.5), (0, -40), (1150, 60), 28, perm_status),
            obj("OK", comps=[ui_rect((0.5, 0), (0, 100), (300, 100)), ui_image(BUTTON, "Button"),
                           {"type": "Button", "id": perm_ok,
                            "onClick": [call(perm_adder, "RequestPermissionES", component="Permission_Adder")]}],
                children=[text("Label", "OK", (0.5, 0.5), (0, 0), (300, 100), 34)])])])

    roots = [
        obj("MusicPlayer", player_obj, comps=[{
            "type": "MusicPlaySR", "soundPlayer": ("MUSICSELECTION",), "loadedsongObj": ref(songs_obj),
            "textcanvas": ref(notice_id), "nopermisisonTXT": ref(notice_text), "delay": 1}]),
        obj("PermissionAdder", perm_adder, comps=[{
            "type": "Permission_Adder", "permissionInterface": ref(perm_panel), "debugText": ref(perm_status),
            "okBTN": ref(perm_ok)}]),
    ]
    fields = {"musciSRObj": ref(player_obj), "loadedsongObj": ref(songs_obj)}
    children = [panel, picker, tutorial, notice, loading, permission]
    return children, roots, fields


def finish(sc):
    """Points the music player at the scene's "MusicSelection" source, whose clip starts empty: the song
    list gives it the first song."""
    selection = None
    for o in sc.objects:
        if o.get("name") == "MusicSelection":
            selection = o
    if selection is None:
        raise ValueError("the scene has no MusicSelection object")
    selection.setdefault("id", sc.ids())
    selection["components"][0]["clip"] = None
    resolve(sc.objects, selection["id"])


def resolve(node, selection_id):
    """Points the ("MUSICSELECTION",) placeholders at the scene's song source."""
    if isinstance(node, dict):
        for k, v in list(node.items()):
            if v == ("MUSICSELECTION",):
                node[k] = ref(selection_id)
            else:
                resolve(v, selection_id)
    elif isinstance(node, list):
        for v in node:
            resolve(v, selection_id)


def add_music_player(sc, ui, owner, owner_fields, canvas, above=()):
    """Puts the music player into a scene whose canvas holds the placeholder panels of PANEL_KEYS.

    The canvas children named in `above` (the dialogs that need an answer, the loading screen) stay drawn
    over the music player, in their order: the clock runs on under the music panel, so time-up or a crash
    can open while it shows."""
    reuse = {k: ui.ref[k] for k in PANEL_KEYS + ("playmusicBtn",) if k in ui.ref}
    children, roots, fields = music_objects(ui, owner, reuse)
    placeholders = {"MusicCanvas", "MusicTutorial", "TextCanvas", "LoadingMusic"}
    kept = [c for c in canvas["children"] if c.get("name") not in placeholders]
    missing = [n for n in above if n not in {c.get("name") for c in kept}]
    if missing:
        raise ValueError("the canvas has no %s to keep over the music player" % ", ".join(missing))
    top = [c for n in above for c in kept if c.get("name") == n]
    canvas["children"] = [c for c in kept if c.get("name") not in above] + children + top
    sc.objects.extend(roots)
    owner_fields.update(fields)
    finish(sc)
