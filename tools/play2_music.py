"""The in-level music player of the driving scenes ("Play2", "level all", "freemode").

The music panel (four built-in song rows, the song picker of the music folder, reset and close
buttons), its no-permission notice and loading overlay, the music player object, and the first-run
permission panel. The scene generators call `music_objects` with their own helper module (the city
generator's obj/ref/call/ui_* functions) and UI builder, so the three scenes share one layout.
Standard library only.
"""

SONGS = ["Sunny Drive", "Night Ride", "Hill Climb", "City Lights"]
PICKER_ROWS = 6
PANEL = (0.08, 0.1, 0.16, 0.96)
BUTTON = (0.2, 0.45, 0.85, 1)
WHITE = (1, 1, 1, 1)

# The panels the controller refers to: built in place of a scene's placeholders, keeping their ids.
PANEL_KEYS = ("musicCanvas", "musictutorial", "textcanvas", "loadingMusicObj")


def music_objects(g, ui, owner, reuse=None):
    """(canvas children, root objects, controller fields) of the music player owned by `owner`'s id.

    `reuse` maps keys of objects the scene already made ids for (its placeholders) to those ids.
    """
    reuse = dict(reuse or {})

    def oid(key):
        return reuse[key] if key in reuse else ui.id(key)

    def new():
        return ui.sc.ids()

    def text(name, value, anchor, pos, size, font=36, cid=None, align=4):
        t = g.ui_text(value, font, cid)
        t["alignment"] = align
        return g.obj(name, comps=[g.ui_rect(anchor, pos, size), t])

    def button(name, calls, anchor, pos, size, label, bid=None, active=None, color=BUTTON, sprite="Button",
               image_id=None, button_id=None, interactable=None):
        b = {"type": "Button", "onClick": calls}
        if button_id is not None:
            b["id"] = button_id
        if interactable is not None:
            b["interactable"] = interactable
        children = [text("Label", label, (0.5, 0.5), (0, 0), size, 34)] if label else []
        return g.obj(name, bid, active=active, comps=[g.ui_rect(anchor, pos, size),
                                                      g.ui_image(color, sprite, cid=image_id), b],
                     children=children)

    def layer(name, key, children, active=False, color=(0, 0, 0, 0.6)):
        return g.obj(name, oid(key) if key else new(), active=active,
                     comps=[g.ui_rect(stretch=True), g.ui_image(color)], children=children)

    def box(name, size, children, pos=(0, 0)):
        return g.obj(name, comps=[g.ui_rect((0.5, 0.5), pos, size), g.ui_image(PANEL)], children=children)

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
        rows.append(g.obj("Song%d" % (k + 1), comps=[
            g.ui_rect((0.5, 0.5), (0, 250 - 140 * k), (1100, 124)),
            g.ui_image(WHITE, "SongRowGrey", cid=base),
            {"type": "Button", "onClick": [g.call(songs_obj, "PlaySongs1", "play%d" % (k + 1), "LoadedSongs")]}],
            children=[
                g.obj("Icon", comps=[g.ui_rect((0, 0.5), (70, 0), (96, 96)),
                                     g.ui_image(WHITE, "SongPlay", cid=icon, raycastTarget=False)]),
                text("Title", title, (0, 0.5), (540, 18), (800, 60), 40, tid, align=3),
                text("Credit", "", (0, 0.5), (540, -30), (800, 40), 24, cid, align=3)]))
    songs = g.obj("Songs", songs_obj, comps=[g.ui_rect(stretch=True), {
        "type": "LoadedSongs", "songs1": list(SONGS),
        "songTxt": [g.ref(i) for i in titles], "SingerTxt": [g.ref(i) for i in credits],
        "img": [g.ref(i) for i in icons], "imgBase": [g.ref(i) for i in bases],
        "play": "SongPlay", "pause": "SongPause", "selectedGreen": "SongRowGreen", "UnselectedGrey": "SongRowGrey",
        "playersong": ("MUSICSELECTION",)}], children=rows)

    close_btn, reset_btn = new(), new()
    close_button = new()
    reset_button = new()
    buttons = [
        button("Back", [g.call(owner, "musicBAcktoGamePlay")], (0.5, 0), (-570, 110), (300, 100), "Back"),
        button("MySongs", [g.call(picker_obj, "Open", component="SongPicker")], (0.5, 0), (-190, 110), (320, 100),
               "My songs"),
        g.obj("Reset", reset_btn, comps=[
            g.ui_rect((0.5, 0), (190, 110), (300, 100)), g.ui_image(BUTTON, "Button"),
            {"type": "Button", "id": reset_button, "onClick": []},
            {"type": "ResetBtn", "m_YourFirstButton": g.ref(reset_button)}],
            children=[text("Label", "Reset", (0.5, 0.5), (0, 0), (300, 100), 34)]),
        g.obj("Play", oid("playmusicBtn"), comps=[
            g.ui_rect((0.5, 0), (570, 110), (300, 100)), g.ui_image(BUTTON, "Button"),
            {"type": "Button", "id": close_button, "onClick": []},
            {"type": "CloseBtn", "m_YourFirstButton": g.ref(close_button)}],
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
        prows.append(g.obj("Row%d" % k, comps=[
            g.ui_rect((0.5, 0.5), (0, 250 - 105 * k), (1000, 92)), g.ui_image((0.25, 0.3, 0.4, 1), "Button"),
            {"type": "Button", "id": bid, "onClick": [g.call(picker_obj, "Choose", k, "SongPicker")]}],
            children=[text("Name", "", (0.5, 0.5), (0, 0), (960, 80), 34, tid)]))
    status, prev_b, next_b = new(), new(), new()
    picker = g.obj("SongPicker", picker_obj, active=False, comps=[
        g.ui_rect(stretch=True), g.ui_image((0, 0, 0, 0.6)),
        {"type": "SongPicker", "rows": [g.ref(i) for i in prow_ids], "rowTexts": [g.ref(i) for i in ptext_ids],
         "statusText": g.ref(status), "nextButton": g.ref(next_b), "prevButton": g.ref(prev_b)}], children=[
        box("Panel", (1200, 960), [
            text("Title", "My songs", (0.5, 1), (0, -55), (800, 80), 52),
            text("Folder", "", (0.5, 1), (0, -115), (1100, 50), 26, status)]),
        ] + prows + [
        g.obj("Prev", comps=[g.ui_rect((0.5, 0), (-400, 90), (260, 90)), g.ui_image(BUTTON, "Button"),
                             {"type": "Button", "id": prev_b,
                              "onClick": [g.call(picker_obj, "PrevPage", component="SongPicker")]}],
              children=[text("Label", "Previous", (0.5, 0.5), (0, 0), (260, 90), 32)]),
        button("Cancel", [g.call(picker_obj, "Close", component="SongPicker")], (0.5, 0), (0, 90), (260, 90),
               "Cancel"),
        g.obj("Next", comps=[g.ui_rect((0.5, 0), (400, 90), (260, 90)), g.ui_image(BUTTON, "Button"),
                             {"type": "Button", "id": next_b,
                              "onClick": [g.call(picker_obj, "NextPage", component="SongPicker")]}],
              children=[text("Label", "Next", (0.5, 0.5), (0, 0), (260, 90), 32)]),
    ])

    # -------- the notice (no permission, or a song that cannot be played) and the loading overlay
    notice = layer("TextCanvas", "textcanvas", [box("Panel", (1200, 520), [
        text("Text", "", (0.5, 0.5), (0, 70), (1100, 260), 38, notice_text),
        button("OK", [g.call(notice_id, "SetActive", False)], (0.5, 0), (0, 90), (260, 100), "OK")])])
    tutorial = layer("MusicTutorial", "musictutorial", [])
    loading = layer("LoadingMusic", "loadingMusicObj", [
        text("Text", "Loading song...", (0.5, 0.5), (0, 0), (800, 100), 52)], color=(0, 0, 0, 0.45))
    loading["components"][1]["raycastTarget"] = False  # the player may drive on while the song loads

    # -------- the first-run permission panel
    perm_panel, perm_status, perm_ok = new(), new(), new()
    perm_adder = new()
    permission = g.obj("PermissionPanel", perm_panel, active=False, comps=[
        g.ui_rect(stretch=True), g.ui_image((0, 0, 0, 0.7))], children=[box("Panel", (1300, 700), [
            text("Title", "Permissions", (0.5, 1), (0, -70), (900, 90), 60),
            text("Text", "The music player reads the songs on your phone, and the game asks for the phone and "
                 "location permissions too.", (0.5, 0.5), (0, 90), (1150, 160), 36),
            text("Status", "", (0.5, 0.5), (0, -40), (1150, 60), 28, perm_status),
            g.obj("OK", comps=[g.ui_rect((0.5, 0), (0, 100), (300, 100)), g.ui_image(BUTTON, "Button"),
                               {"type": "Button", "id": perm_ok,
                                "onClick": [g.call(perm_adder, "RequestPermissionES", component="Permission_Adder")]}],
                  children=[text("Label", "OK", (0.5, 0.5), (0, 0), (300, 100), 34)])])])

    roots = [
        g.obj("MusicPlayer", player_obj, comps=[{
            "type": "MusicPlaySR", "soundPlayer": ("MUSICSELECTION",), "loadedsongObj": g.ref(songs_obj),
            "textcanvas": g.ref(notice_id), "nopermisisonTXT": g.ref(notice_text), "delay": 1}]),
        g.obj("PermissionAdder", perm_adder, comps=[{
            "type": "Permission_Adder", "permissionInterface": g.ref(perm_panel), "debugText": g.ref(perm_status),
            "okBTN": g.ref(perm_ok)}]),
    ]
    fields = {"musciSRObj": g.ref(player_obj), "loadedsongObj": g.ref(songs_obj)}
    children = [panel, picker, tutorial, notice, loading, permission]
    return children, roots, fields


def finish(g, sc):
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
    resolve(sc.objects, selection["id"], g)


def resolve(node, selection_id, g):
    """Points the ("MUSICSELECTION",) placeholders at the scene's song source."""
    if isinstance(node, dict):
        for k, v in list(node.items()):
            if v == ("MUSICSELECTION",):
                node[k] = g.ref(selection_id)
            else:
                resolve(v, selection_id, g)
    elif isinstance(node, list):
        for v in node:
            resolve(v, selection_id, g)


def add_music_player(g, sc, ui, owner, owner_fields, canvas):
    """Puts the music player into a scene whose canvas holds the placeholder panels of PANEL_KEYS."""
    reuse = {k: ui.ref[k] for k in PANEL_KEYS + ("playmusicBtn",) if k in ui.ref}
    children, roots, fields = music_objects(g, ui, owner, reuse)
    placeholders = {"MusicCanvas", "MusicTutorial", "TextCanvas", "LoadingMusic"}
    kept = [c for c in canvas["children"] if c.get("name") not in placeholders]
    canvas["children"] = kept + children
    sc.objects.extend(roots)
    owner_fields.update(fields)
    finish(g, sc)
