#pragma once
// The width a photo's filtered copy is made at: powers of two from 512, so
// that small changes of zoom reuse the copies there are.
namespace qf::looks {

// For a photo drawn `need` pixels wide, `natural` wide itself, with a
// preview `preview` wide (0 for none): 512 doubled while below 1.1 × need and
// below the natural width; on screen at most max(2048, preview); never
// above the natural width (at least 1).
int copyWidth(double need, int natural, int preview, bool screen);

}  // namespace qf::looks
