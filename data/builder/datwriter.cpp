#include "datwriter.h"

#include <allegro.h>

void putM16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void putM32(std::vector<uint8_t>& out, long v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>((v >> s) & 0xFF));
}

void putI16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

DatObject bitmapObject(const std::string& name, int w, int h, const std::vector<uint8_t>& pixels) {
    DatObject o{name, DAT_BITMAP, {}};
    putM16(o.body, 8);
    putM16(o.body, w);
    putM16(o.body, h);
    o.body.insert(o.body.end(), pixels.begin(), pixels.begin() + static_cast<long>(w) * h);
    return o;
}

DatObject paletteObject(const std::string& name, const std::vector<uint8_t>& rgb63) {
    DatObject o{name, DAT_PALETTE, {}};
    for (int i = 0; i < 256; i++) {
        o.body.push_back(rgb63[i * 3]);
        o.body.push_back(rgb63[i * 3 + 1]);
        o.body.push_back(rgb63[i * 3 + 2]);
        o.body.push_back(0);
    }
    return o;
}

DatObject sampleObject(const std::string& name, int freq, const std::vector<int16_t>& pcm) {
    DatObject o{name, DAT_SAMPLE, {}};
    putM16(o.body, 16);
    putM16(o.body, freq);
    putM32(o.body, static_cast<long>(pcm.size()));
    // Allegro keeps samples unsigned in memory; 16-bit words are stored little-endian.
    for (int16_t s : pcm)
        putI16(o.body, static_cast<uint16_t>(s) ^ 0x8000);
    return o;
}

DatObject rawObject(const std::string& name, int type, const std::vector<uint8_t>& bytes) {
    return DatObject{name, type, bytes};
}

DatObject fontObject(const std::string& name, int first, const std::vector<Glyph>& glyphs) {
    DatObject o{name, DAT_FONT, {}};
    putM16(o.body, 0);   // the current font format
    putM16(o.body, 1);   // one range
    o.body.push_back(8); // 8-bit colour glyphs
    putM32(o.body, first);
    putM32(o.body, first + static_cast<long>(glyphs.size()) - 1);
    for (const Glyph& g : glyphs) {
        putM16(o.body, g.w);
        putM16(o.body, g.h);
        o.body.insert(o.body.end(), g.pixels.begin(), g.pixels.end());
    }
    return o;
}

bool writeDatafile(const std::string& path, const char* password,
                   const std::vector<DatObject>& objects) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    if (!f) {
        packfile_password(nullptr);
        return false;
    }
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(static_cast<long>(objects.size()), f);
    for (const DatObject& o : objects) {
        pack_mputl(DAT_PROPERTY, f);
        pack_mputl(DAT_NAME, f);
        pack_mputl(static_cast<long>(o.name.size()), f);
        pack_fwrite(o.name.data(), static_cast<long>(o.name.size()), f);
        pack_mputl(o.type, f);
        PACKFILE* chunk = pack_fopen_chunk(f, FALSE);
        if (!o.body.empty()) pack_fwrite(o.body.data(), static_cast<long>(o.body.size()), chunk);
        f = pack_fclose_chunk(chunk);
    }
    bool ok = pack_ferror(f) == 0;
    pack_fclose(f);
    packfile_password(nullptr);
    return ok;
}
