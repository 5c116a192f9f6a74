"""lab.text() reads the frame back with the device's font: what every home page draws, the German
letters, selected rows; find_text and wait_text say where a text is."""
import pytest

import varnel

# What each home page draws on a fresh device with the sound on (the header's "Varnel" included).
PAGES = {
    0: ["VN", "Alert", "Norrvale"],
    1: ["Varnel", "Timezone / Enter", "Europe/Luxembourg"],
    2: ["Varnel", "F: not configured", "R0 T0 E0", "Signal: no RX yet", "Noise est: not ready", "GPS NO FIX BLE -"],
    3: ["Varnel", "Summer: aktiv", "Enter: umschalten"],
    4: ["Varnel", "GPS COURSE (COG)", "Warte auf GPS-Fix", "Kein Magnetkompass"],
    5: ["Varnel", "RX 0", "TX 0 E0", "No packets observed", "Not charging"],
    6: ["Varnel", "Messages / Enter", "Inbox Channels People"],
    7: ["Varnel", "DEMO NODE B", "42s"],
    8: ["Varnel", "FQ:000.000 SF:0", "BW:0.00 CR:0", "TX: 0dBm", "Noise est: not ready"],
    9: ["Varnel", "Bluetooth: On", "PIN: not required", "Not connected", "Enter: On / Off"],
    10: ["Varnel", "advert: press Enter"],
    11: ["Varnel", "gps", "fix", "sat", "0", "pos", "0.0000 0.0000", "alt", "0.00"],
    12: ["Varnel", "discover: press Enter"],
}


@pytest.mark.parametrize("page", sorted(PAGES), ids=[varnel.page_names[p] for p in sorted(PAGES)])
def test_text_reads_what_each_home_page_draws(page):
    lab = varnel.Lab(start={"sound": True})
    lab.page(page)
    rows = lab.text()
    assert [row.text for row in rows] == PAGES[page]
    for row in rows:  # each row is there as the device draws it, at its place
        assert lab.find_text(row.text, size=row.size, at=(row.x, row.y)) == (row.x, row.y), row


def test_text_reads_german_letters_and_selected_rows():
    lab = varnel.Lab()
    lab.receive(text="Grüße aus Köln, Maß", channel="Public")
    lab.page("Messages")
    lab.key("enter")
    assert varnel.TextRow("> Quick TX", 0, 20, 1, False) in lab.text()
    lab.key("down", "enter")
    rows = lab.text()
    assert "Grüße aus Köln, Maß" in [row.text for row in rows]
    # The same frame dark on lit: every row again, each inverted.
    assert varnel.frame_text(1 - lab.frame) == [row._replace(inverted=True) for row in rows]


def test_find_text_wait_text_tick_and_frames():
    lab = varnel.Lab(tick="10ms")
    assert lab.tick_size == 10
    assert lab.find_text("Timezone") is None
    lab.key("right")
    assert lab.wait_text("Timezone", timeout="1s") == lab.find_text("Timezone") == (0, 24)
    before = lab.now
    lab.tick()
    lab.tick(5)
    assert lab.now == before + 60
    frames = list(lab.frames("100ms"))
    assert len(frames) == 10 and lab.now == before + 160 and (frames[-1] == lab.frame).all()
    for bad in (0, -1, 1.5, True):
        with pytest.raises(ValueError, match="tick needs a whole number of ticks from 1"):
            lab.tick(bad)
    with pytest.raises(ValueError, match="frames needs a duration"):
        list(lab.frames("soon"))
