<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>Lab</name>
    <message>
        <source>Paket %1</source>
        <translation>Packet %1</translation>
    </message>
</context>
</TS>
