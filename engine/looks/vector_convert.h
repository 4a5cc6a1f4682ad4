#pragma once
// Four floats to 32-bit integers, for the SSE2 loops of the looks.
// emscripten's SSE2 conversions go lane by lane through lrint, which made
// the page's loops slower than plain ones; WebAssembly SIMD has the rounding
// and the conversion as instructions of their own, with the same results
// for the values these loops convert.
#include <emmintrin.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace qf::looks {

// Rounded to the nearest, ties to even.
inline __m128i roundToInt(__m128 v) {
#ifdef __wasm_simd128__
  return (__m128i)wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest((v128_t)v));
#else
  return _mm_cvtps_epi32(v);
#endif
}

// Toward zero.
inline __m128i truncToInt(__m128 v) {
#ifdef __wasm_simd128__
  return (__m128i)wasm_i32x4_trunc_sat_f32x4((v128_t)v);
#else
  return _mm_cvttps_epi32(v);
#endif
}

}  // namespace qf::looks
