// The fifteen images of the standard tool bar bitmap, as 16 x 16 pixel art.
// Each letter is a colour (see ImageColour), a dot is the button face.
#include "platform/core/toolbar_images.h"

#include "platform/core/window_core.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

namespace {

// The position in this table is the image index, in the order of the common controls' STD_
// constants, from STD_CUT at 0 to STD_PRINT at 14, so entries must not be reordered. The drawing
// loop reads exactly 16 characters from each of 16 rows without looking for the end of the string,
// so a row must not be shorter than that. A new letter also needs a case in ImageColour, or it
// comes out black.
const char* const kImages[15][16] = {
    // cut
    {
        "................",
        "....k.....k.....",
        "....k.....k.....",
        "....k.....k.....",
        "....kk...kk.....",
        ".....k...k......",
        ".....kk.kk......",
        "......kkk.......",
        ".......k........",
        "......mkm.......",
        "....mmm.mmm.....",
        "...m..m.m..m....",
        "...m..m.m..m....",
        "...m..m.m..m....",
        "....mm...mm.....",
        "................",
    },
    // copy
    {
        "................",
        "kkkkkk..........",
        "kwwwwkk.........",
        "kwkkwkwk........",
        "kwwwwkkkkkkk....",
        "kwkkkkwwwwwkk...",
        "kwwwkwwwwwwkwk..",
        "kwkkkwkkkkwkkkk.",
        "kwwwkwwwwwwwwwk.",
        "kwkkkwkkkkkkkwk.",
        "kwwwkwwwwwwwwwk.",
        "kkkkkwkkkkkkkwk.",
        ".....wwwwwwwwwk.",
        ".....wkkkkkkkwk.",
        ".....wwwwwwwwwk.",
        ".....kkkkkkkkkk.",
    },
    // paste
    {
        "................",
        ".....kkkkk......",
        ".kkkkkdddkkkkk..",
        "kooookwwwkooook.",
        "kooookkkkkooook.",
        "koookkkkkkkoook.",
        "kooookkkkkkkoook",
        "kooookwwwwwkkook",
        "kooookwkkkwkwkok",
        "kooookwwwwwkkkkk",
        "kooookwkkkkkwwwk",
        "kooookwwwwwwwwwk",
        ".kkkkkwkkkkkkkwk",
        "......wwwwwwwwwk",
        "......kkkkkkkkkk",
        "................",
    },
    // undo
    {
        "................",
        "................",
        "................",
        "....n...........",
        "...nn...........",
        "..nnnnnnnnn.....",
        ".nnnnnnnnnnn....",
        "..nnnnnnnnnnn...",
        "...nn......nnn..",
        "....n.......nn..",
        "............nn..",
        "............nn..",
        "...........nn...",
        "..........nn....",
        "................",
        "................",
    },
    // redo
    {
        "................",
        "................",
        "................",
        "...........n....",
        "...........nn...",
        ".....nnnnnnnnn..",
        "....nnnnnnnnnnn.",
        "...nnnnnnnnnnn..",
        "..nnn......nn...",
        "..nn.......n....",
        "..nn............",
        "..nn............",
        "...nn...........",
        "....nn..........",
        "................",
        "................",
    },
    // delete
    {
        "................",
        "................",
        "..rr.......rr...",
        "..rrr.....rrr...",
        "...rrr...rrr....",
        "....rrr.rrr.....",
        ".....rrrrr......",
        "......rrr.......",
        ".....rrrrr......",
        "....rrr.rrr.....",
        "...rrr...rrr....",
        "..rrr.....rrr...",
        "..rr.......rr...",
        "................",
        "................",
        "................",
    },
    // file new
    {
        "................",
        "...kkkkkkk......",
        "...kwwwwwkk.....",
        "...kwwwwwkwk....",
        "...kwwwwwkkkk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kkkkkkkkkk...",
        "................",
    },
    // file open
    {
        "................",
        "................",
        "...........kkk..",
        "..........k...k.",
        "...kkk.......kk.",
        "..kyyyk.....kkk.",
        ".kyyyyykkkk.....",
        ".kyyyyyyyyk.....",
        ".kyyykkkkkkkkk..",
        ".kyykoooooooook.",
        ".kykoooooooook..",
        ".kkoooooooook...",
        ".kkkkkkkkkkk....",
        "................",
        "................",
        "................",
    },
    // file save
    {
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kdkwwwwwwwwkdk.",
        ".kdkwwwwwwwwkkk.",
        ".kdkwwwwwwwwkdk.",
        ".kdkwwwwwwwwkdk.",
        ".kddkkkkkkkkddk.",
        ".kddddddddddddk.",
        ".kddkkkkkkkkddk.",
        ".kddkkkkkkkkddk.",
        ".kddkkkkddkkddk.",
        ".kddkkkkddkkddk.",
        ".kddkkkkkkkkddk.",
        "..kkkkkkkkkkkkk.",
        "................",
        "................",
    },
    // print preview
    {
        "................",
        "..kkkkkkkk......",
        "..kwwwwwwkk.....",
        "..kwwwwwwkwk....",
        "..kwkkkwwkkkk...",
        "..kkwwwkwwwwk...",
        "..kwwwwwkwwwk...",
        "..kwwwwwkwwwk...",
        "..kkwwwkwwwwk...",
        "..kwkkkwkwwwk...",
        "..kwwwwwwkwwk...",
        "..kwwwwwwwkwk...",
        "..kwwwwwwwwkk...",
        "..kkkkkkkkkkkk..",
        ".............kk.",
        "................",
    },
    // properties
    {
        "................",
        "..kkkkkkkkkk....",
        "..kwwwwwwwwk....",
        "..kwbbwkkkwk....",
        "..kwbbwwwwwk....",
        "..kwwwwwwwwk....",
        "..kwbbwkkkwk....",
        "..kwbbwwwwwk....",
        "..kwwwwwwwwk....",
        "..kwbbwkkkwk....",
        "..kwbbwwwwwk....",
        "..kwwwwwwwwk....",
        "..kkkkkkkkkk....",
        "................",
        "................",
        "................",
    },
    // help
    {
        "................",
        ".....nnnnn......",
        "....nn...nn.....",
        "...nn.....nn....",
        "...nn.....nn....",
        "..........nn....",
        ".........nn.....",
        "........nn......",
        ".......nn.......",
        ".......nn.......",
        ".......nn.......",
        "................",
        ".......nn.......",
        ".......nn.......",
        "................",
        "................",
    },
    // find
    {
        "................",
        "................",
        ".kkkk....kkkk...",
        ".knnk....knnk...",
        ".knnk....knnk...",
        "kkkkkk..kkkkkk..",
        "knnnnkkkknnnnk..",
        "knnnnknnknnnnk..",
        "knnnnknnknnnnk..",
        "kccnnkkkkccnnk..",
        "kccnnk..kccnnk..",
        "knnnnk..knnnnk..",
        "kkkkkk..kkkkkk..",
        "................",
        "................",
        "................",
    },
    // replace
    {
        "................",
        "kkkk....kkkk....",
        "knnk....knnk....",
        "kkkkkk..kkkkkk..",
        "knnnnkkkknnnnk..",
        "knnnnknnknnnnk..",
        "kccnnkkkkccnnk..",
        "kkkkkk..kkkkkk..",
        "................",
        "..........rr....",
        "..........rrr...",
        "..rrrrrrrrrrrr..",
        "..rrrrrrrrrrrrr.",
        "..rrrrrrrrrrrr..",
        "..........rrr...",
        "..........rr....",
    },
    // print
    {
        "................",
        "....kkkkkkkk....",
        "....kwwwwwwk....",
        "....kwkkkkwk....",
        "....kwwwwwwk....",
        "..kkkkkkkkkkkk..",
        ".kggggggggggggk.",
        "kkkkkkkkkkkkkkkk",
        "kggggggggggGGggk",
        "kggggggggggggggk",
        "kkkkkkkkkkkkkkkk",
        "kgggkwwwwwwkgggk",
        ".kkkkwkkkkwkkkk.",
        ".....wwwwwwk....",
        ".....kkkkkkk....",
        "................",
    },
};

// Maps a letter to a fixed colour that does not follow the user's system colours, unlike the
// shadow colour of a disabled image. The dot has no case because DrawStandardImage, the one
// caller, sorts it out before calling. Disabled images do not come here at all.
COLORREF ImageColour(char c) {
  switch (c) {
    case 'k': return RGB(0, 0, 0);
    case 'w': return RGB(255, 255, 255);
    // Together with 'd' this gives two greys: 'g' is the light one, used for the body of the
    // printer, and 'd' the dark one, used for the casing of the disk.
    case 'g': return RGB(192, 192, 192);
    case 'd': return RGB(128, 128, 128);
    case 'y': return RGB(255, 255, 0);
    // The folder of the open image pairs this with 'o', the same hue at half strength: yellow for
    // its back, dark yellow for its front flap.
    case 'o': return RGB(128, 128, 0);
    case 'b': return RGB(0, 0, 255);
    case 'n': return RGB(0, 0, 128);
    case 'r': return RGB(255, 0, 0);
    // Half-strength red, used for the handles of the scissors, while the delete cross and the
    // replace arrow use the full red of 'r'.
    case 'm': return RGB(128, 0, 0);
    case 'c': return RGB(0, 255, 255);
    // Case matters: 'G' is dark green and 'g' is light grey. In the print image, row 8 has 'G' at
    // columns 11 and 12 among the grey, which makes a small green light on the printer.
    case 'G': return RGB(0, 128, 0);
    // The same black as 'k', so a mistyped letter shows up as a dark pixel and not as a hole.
    default: return RGB(0, 0, 0);
  }
}

}  // namespace

// Turns one entry of kImages into 256 colours and passes them on with the rectangle to fill. The
// source is 16 x 16 whatever size is asked for, so width and height only set the target: the
// customize list asks for 16 x 15, and fitting 16 rows into 15 is left to DrawPixelArtOnDc. It
// fills no background itself, so the caller paints that first, as the list does with its window or
// highlight colour.
void DrawStandardImage(HDC dc, int index, int x, int y, int width, int height, bool disabled) {
  // An index outside the table draws nothing, so callers can pass on a button's iBitmap unchecked.
  // STANDARD_IMAGE_COUNT must not be larger than the 15 entries of kImages, as this is the only
  // check before the table is read. An empty or negative size draws nothing either.
  if (index < 0 || index >= STANDARD_IMAGE_COUNT || width <= 0 || height <= 0) return;
  // The art goes to the backend whole, so that a screen with more pixels than the
  // program's coordinates gets it drawn at its own pixels.
  COLORREF pixels[16 * 16];
  // Asked for on each call, so a change of the system colours shows at the next paint.
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // Both loops run in full with no early way out, so each of the 256 elements is set before the
  // array is passed on.
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      char colour = kImages[index][r][c];
      // Rows are stored one after another: row 1, column 4 of the cut image is element 1 * 16 + 4
      // = 20, a black pixel. The dot is tested before disabled, so the background stays clear in a
      // disabled image; the other way round, the whole square would turn to shadow. Every other
      // letter becomes the one shadow colour, white paper included, so a disabled image is a flat
      // silhouette.
      pixels[r * 16 + c] = colour == '.' ? kClearPixel : disabled ? shadow : ImageColour(colour);
    }
  }
  // The rectangle holds edges and not a size, hence the sums: the list's row at y 40 passes x 2, y
  // 42, 16 and 15, which gives left 2, top 42, right 18, bottom 57. The two 16s are the size of
  // the art and must match the layout of pixels.
  DrawPixelArtOnDc(dc, RECT{x, y, x + width, y + height}, 16, 16, pixels);
}
