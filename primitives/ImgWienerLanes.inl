// The single-precision arithmetic of the SIMD adaptive filters, on SSE registers.
// Included inside an anonymous namespace of a tier file.

// V = S2 - S1 x S1 / N, raised to the noise term.
static inline __m128 FinaliseVariance(__m128 s1, __m128 s2, __m128 inverseN, __m128 clamp)
{
    return _mm_max_ps(_mm_sub_ps(s2, _mm_mul_ps(_mm_mul_ps(s1, s1), inverseN)), clamp);
}

// M + gain x (p - M).
static inline __m128 OutputValue(__m128 p, __m128 m, __m128 gain)
{
    return _mm_add_ps(m, _mm_mul_ps(gain, _mm_sub_ps(p, m)));
}

// (V - n) / V from the reciprocal estimate refined by one Newton step; 0 where V is 0.
static inline __m128 ApproximateGain(__m128 v, __m128 n)
{
    const __m128 r = _mm_rcp_ps(v);
    const __m128 refined = _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(_mm_mul_ps(v, r), r));
    const __m128 gain = _mm_mul_ps(_mm_sub_ps(v, n), refined);
    return _mm_andnot_ps(_mm_cmpeq_ps(v, _mm_setzero_ps()), gain);
}

// The output of one column, with an exact division; in the lowest lane.
static inline __m128 ExactOutput(const float* meanRow, const float* varianceRow, BYTE pixel, __m128 n)
{
    const __m128 v = _mm_load_ss(varianceRow);
    const __m128 exact = _mm_div_ss(_mm_sub_ss(v, n), v);
    const __m128 gain = _mm_andnot_ps(_mm_cmpeq_ss(v, _mm_setzero_ps()), exact);
    return OutputValue(_mm_cvtsi32_ss(_mm_setzero_ps(), pixel), _mm_load_ss(meanRow), gain);
}

// Finalises the sums of one column, given as floats in the lowest lanes.
static inline void FinaliseColumn(float* meanRow, float* varianceRow, __m128 s1, __m128 s2, __m128 inverseN,
                                  __m128 clamp)
{
    _mm_store_ss(varianceRow, FinaliseVariance(s1, s2, inverseN, clamp));
    _mm_store_ss(meanRow, _mm_mul_ss(s1, inverseN));
}
