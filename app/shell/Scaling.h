#pragma once

namespace shell {

// Font sizes in points: `base` for the wish memo and the end button, `secondary` for most
// text controls.
struct FontSizes {
    int base;
    int secondary;
};

// The sizes from the base size of the font scale file and the compact-fonts flag.
FontSizes fontSizes(int base, bool compact);

// The base size: byte 0 of C:\WooKxDaz9\datFontScale.dat, else of the companion editor's
// C:\DI_Zuru\datFontScale.dat, else 10. An empty file raises platform::IoError.
int readBaseFontSize();

// Whether C:\WooKxDaz9\ScaleWindows.dat asks for compact fonts.
bool compactFonts();

} // namespace shell
