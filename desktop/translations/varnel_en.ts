<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>Lab</name>
    <message>
        <source>Frame merken (Gerät mit Fokus)</source>
        <translation>Keep frame (focused device)</translation>
    </message>
    <message>
        <source>128 × 64 · 1 Bit · 1024 Byte · effektiv %1× · vollständig zentriert</source>
        <translation>128 × 64 · 1 bit · 1024 bytes · effective %1× · fully centred</translation>
    </message>
    <message>
        <source>1:1 physisch</source>
        <translation>1:1 physical</translation>
    </message>
    <message>
        <source>2× MENU: Sound · 3×: Sperre · %1: RESET</source>
        <translation>2× MENU: sound · 3×: lock · %1: RESET</translation>
    </message>
    <message>
        <source>ANSICHT</source>
        <translation>VIEW</translation>
    </message>
    <message>
        <source>Akku lädt</source>
        <translation>Battery charging</translation>
    </message>
    <message>
        <source>Akku niedrig</source>
        <translation>Battery low</translation>
    </message>
    <message>
        <source>Alle Geräte…</source>
        <translation>All devices…</translation>
    </message>
    <message>
        <source>Animationen</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Aufnahme</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Bild des Geräts mit Fokus oder aller Geräte</source>
        <translation>Picture of the focused device or of all devices</translation>
    </message>
    <message>
        <source>Bluetooth getrennt</source>
        <translation>Bluetooth disconnected</translation>
    </message>
    <message>
        <source>Bluetooth verbunden</source>
        <translation>Bluetooth connected</translation>
    </message>
    <message>
        <source>C-Array, Seitenreihenfolge</source>
        <translation>C array, page order</translation>
    </message>
    <message>
        <source>Das Gerät mit Fokus als animiertes GIF aufnehmen (%1), auf simulierter Zeit</source>
        <translation>Record the focused device as an animated GIF (%1), on simulated time</translation>
    </message>
    <message>
        <source>Das Mesh neu starten und als Szenario aufnehmen (%1)</source>
        <translation>Restart the mesh and record it as a scenario (%1)</translation>
    </message>
    <message>
        <source>Demo-Kanaele wiederherstellen</source>
        <translation>Restore demo channels</translation>
    </message>
    <message>
        <source>Den neuesten Moment im Blick behalten; Verschieben schaltet es aus</source>
        <translation>Keep the newest moment in view; panning switches it off</translation>
    </message>
    <message>
        <source>ENTER (Druck auf den Joystick)</source>
        <translation>ENTER (a press on the joystick)</translation>
    </message>
    <message>
        <source>Ein Ereignis: Druck auf den Joystick (SW2), keine zweite physische ENTER-Taste.</source>
        <translation>One event: a press on the joystick (SW2), no second physical ENTER key.</translation>
    </message>
    <message>
        <source>Ereignisstatus normalisieren</source>
        <translation>Normalise event status</translation>
    </message>
    <message>
        <source>FUNKVERLAUF</source>
        <translation>RADIO TIMELINE</translation>
    </message>
    <message>
        <source>Folgen</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>Frame kopieren als…</source>
        <translation>Copy frame as…</translation>
    </message>
    <message>
        <source>Frame merken</source>
        <translation>Keep frame</translation>
    </message>
    <message>
        <source>Frame speichern als…</source>
        <translation>Save frame as…</translation>
    </message>
    <message>
        <source>Funkfehler</source>
        <translation>Radio error</translation>
    </message>
    <message>
        <source>Funkprotokoll speichern…</source>
        <translation>Save radio log…</translation>
    </message>
    <message>
        <source>GERÄT MIT FOKUS — ANSICHT</source>
        <translation>FOCUSED DEVICE — VIEW</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>GIF (Gerät mit Fokus)</source>
        <translation>GIF (focused device)</translation>
    </message>
    <message>
        <source>GPS-Kurs: Bewegung (SIM)</source>
        <translation>GPS course: moving (SIM)</translation>
    </message>
    <message>
        <source>GPS-Kurs: Stillstand (SIM)</source>
        <translation>GPS course: stationary (SIM)</translation>
    </message>
    <message>
        <source>GPS-Kurs: veraltet (SIM)</source>
        <translation>GPS course: stale (SIM)</translation>
    </message>
    <message>
        <source>GPS: kein Fix (SIM)</source>
        <translation>GPS: no fix (SIM)</translation>
    </message>
    <message>
        <source>Gerät mit Fokus…</source>
        <translation>Focused device…</translation>
    </message>
    <message>
        <source>Geänderte Seiten markieren</source>
        <translation>Mark changed pages</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Jetzt neu bauen</source>
        <translation>Rebuild now</translation>
    </message>
    <message>
        <source>Joystick</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <source>KARTE</source>
        <translation>MAP</translation>
    </message>
    <message>
        <source>Karte einpassen</source>
        <translation>Fit the map</translation>
    </message>
    <message>
        <source>Keine Funkaktivität (+5 min)</source>
        <translation>No radio activity (+5 min)</translation>
    </message>
    <message>
        <source>Klick auf einen Balken im Funkverlauf zeigt das Paket.</source>
        <translation>A click on a bar in the radio timeline shows the packet.</translation>
    </message>
    <message>
        <source>Knoten suchen</source>
        <translation>Find a node</translation>
    </message>
    <message>
        <source>Knoten suchen (%1)</source>
        <translation>Find a node (%1)</translation>
    </message>
    <message>
        <source>MENU / Zurück</source>
        <translation>MENU / Back</translation>
    </message>
    <message>
        <source>MENU K1, P0.08: 1x Zurück, 2x Sound, 3x Tastensperre innerhalb 1,2 s.</source>
        <translation>MENU K1, P0.08: 1x back, 2x sound, 3x key lock within 1.2 s.</translation>
    </message>
    <message>
        <source>MENU: 1× Zurück, 2× Sound, 3× Tastensperre</source>
        <translation>MENU: 1× back, 2× sound, 3× key lock</translation>
    </message>
    <message>
        <source>Mesh öffnen…</source>
        <translation>Open mesh…</translation>
    </message>
    <message>
        <source>März −1s</source>
        <translation>March −1s</translation>
    </message>
    <message>
        <source>Neue Nachricht</source>
        <translation>New message</translation>
    </message>
    <message>
        <source>Normaler Reset (K2). Einstellungen bleiben erhalten. Kein Factory Reset.</source>
        <translation>Normal reset (K2). Settings are kept. No factory reset.</translation>
    </message>
    <message>
        <source>Nächstes Gerät</source>
        <translation>Next device</translation>
    </message>
    <message>
        <source>OLED als animiertes GIF aufnehmen (%1), auf simulierter Zeit.</source>
        <translation>Record the OLED as an animated GIF (%1), on simulated time.</translation>
    </message>
    <message>
        <source>Okt −1s</source>
        <translation>Oct −1s</translation>
    </message>
    <message>
        <source>Panel blau</source>
        <translation>Panel blue</translation>
    </message>
    <message>
        <source>Panel weiß</source>
        <translation>Panel white</translation>
    </message>
    <message>
        <source>Panel zweifarbig (gelb/blau)</source>
        <translation>Panel two-colour (yellow/blue)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pausiert: +1 ms (ein Tick)</source>
        <translation>Paused: +1 ms (one tick)</translation>
    </message>
    <message>
        <source>Pausiert: +100 ms</source>
        <translation>Paused: +100 ms</translation>
    </message>
    <message>
        <source>Pausiert: Gerätezeit 100 ms weiter (%1)</source>
        <translation>Paused: device time 100 ms on (%1)</translation>
    </message>
    <message>
        <source>Pausiert: Gerätezeit einen Tick (1 ms) weiter (%1)</source>
        <translation>Paused: device time one tick (1 ms) on (%1)</translation>
    </message>
    <message>
        <source>Pixelraster</source>
        <translation>Pixel grid</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Public fehlt (SIM)</source>
        <translation>Public missing (SIM)</translation>
    </message>
    <message>
        <source>RESET (Einstellungen erhalten)</source>
        <translation>RESET (settings kept)</translation>
    </message>
    <message>
        <source>RESET (Gerät mit Fokus)</source>
        <translation>RESET (focused device)</translation>
    </message>
    <message>
        <source>RX-Langtext Teil 1 (SIM)</source>
        <translation>RX long text part 1 (SIM)</translation>
    </message>
    <message>
        <source>RX-Langtext Teil 2 (SIM)</source>
        <translation>RX long text part 2 (SIM)</translation>
    </message>
    <message>
        <source>RX-Paket</source>
        <translation>RX packet</translation>
    </message>
    <message>
        <source>Rauschpegel hoch (SIM)</source>
        <translation>Noise level high (SIM)</translation>
    </message>
    <message>
        <source>Rauschpegel ruhig (SIM)</source>
        <translation>Noise level quiet (SIM)</translation>
    </message>
    <message>
        <source>Rauschpegel unbekannt (SIM)</source>
        <translation>Noise level unknown (SIM)</translation>
    </message>
    <message>
        <source>SIMULATION · keine Geräteverbindung · kein echter Funkverkehr</source>
        <translation>SIMULATION · no device connection · no real radio traffic</translation>
    </message>
    <message>
        <source>SIMULATION: Frame gespeichert: %1</source>
        <translation>SIMULATION: frame saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: Frame in der Zwischenablage</source>
        <translation>SIMULATION: frame on the clipboard</translation>
    </message>
    <message>
        <source>SIMULATION: PNG gespeichert: %1</source>
        <translation>SIMULATION: PNG saved: %1</translation>
    </message>
    <message>
        <source>SIMULATION: kein Knoten „%1“</source>
        <translation>SIMULATION: no node “%1”</translation>
    </message>
    <message>
        <source>STARTANIMATION</source>
        <translation>START ANIMATION</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Schnappschuss</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Seitenbänder</source>
        <translation>Page bands</translation>
    </message>
    <message>
        <source>Setzen</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Simulierte Zeit anhalten (%1)</source>
        <translation>Stop simulated time (%1)</translation>
    </message>
    <message>
        <source>Sitzung als Szenario aufnehmen (%1); %2: Schnappschuss.</source>
        <translation>Record the session as a scenario (%1); %2: snapshot.</translation>
    </message>
    <message>
        <source>Sommer</source>
        <translation>Summer</translation>
    </message>
    <message>
        <source>Suchen …</source>
        <translation>Search …</translation>
    </message>
    <message>
        <source>TESTEREIGNIS</source>
        <translation>TEST EVENT</translation>
    </message>
    <message>
        <source>TESTEREIGNISSE — SIMULIERT</source>
        <translation>TEST EVENTS — SIMULATED</translation>
    </message>
    <message>
        <source>TX-Fehler aktiv (SIM)</source>
        <translation>TX failure on (SIM)</translation>
    </message>
    <message>
        <source>TX-Fehler aus (SIM)</source>
        <translation>TX failure off (SIM)</translation>
    </message>
    <message>
        <source>TX-Paket</source>
        <translation>TX packet</translation>
    </message>
    <message>
        <source>Tastenkürzel</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Testereignis</source>
        <translation>Test event</translation>
    </message>
    <message>
        <source>Testereignis…</source>
        <translation>Test event…</translation>
    </message>
    <message>
        <source>UTC-Epoch:</source>
        <translation>UTC epoch:</translation>
    </message>
    <message>
        <source>Voriges Gerät</source>
        <translation>Previous device</translation>
    </message>
    <message>
        <source>WIO L1 PRO · HARDWARETASTEN</source>
        <translation>WIO L1 PRO · HARDWARE KEYS</translation>
    </message>
    <message>
        <source>Weiches Leuchten</source>
        <translation>Soft glow</translation>
    </message>
    <message>
        <source>Winter</source>
        <translation>Winter</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
</context>
</TS>
