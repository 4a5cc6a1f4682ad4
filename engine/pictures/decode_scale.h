#pragma once
// How large a picture must be decoded for where it is drawn: decoding less
// than the full size saves most of the memory and much of the time of an
// export or a thumbnail, and drawing then has less to shrink.
namespace qf::pictures {

// The fraction of its full size (w × h, upright) a picture needs when its
// width and height cover spanW and spanH device pixels: never above 1 (a
// picture is never decoded larger than it is), never 0 for a drawn one.
double neededScale(double spanW, double spanH, double fullW, double fullH);

// The eighths of its size (1 … 8) a JPEG decodes at to give at least
// `scale` of it: libjpeg's DCT scaling works in steps of n/8.
int decodeEighths(double scale);

// The whole factor (1 or more) a picture can be shrunk by, each output pixel
// the average of a square of factor × factor, and still give at least
// `scale` of it: the reduced decode of formats without DCT scaling.
int shrinkFactor(double scale);

// Whether a smaller copy a file carries (w × h) shows the picture the way
// round it is (fullW × fullH), its sides rounded to whole pixels: a copy
// turned another way, or cropped, is not the picture.
bool sameShape(double w, double h, double fullW, double fullH);

}  // namespace qf::pictures
