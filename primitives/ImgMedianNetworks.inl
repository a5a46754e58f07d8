// The median networks of the SIMD kernels, written once over a register type.
// Included inside an anonymous namespace of a tier file after a Lanes struct with:
//   Reg; kCount (outputs per register); Load(p) and Store(p, v), unaligned; Stream(p, v),
//   aligned to kCount and past the cache, and Fence() after streaming;
//   Min(a, b) and Max(a, b) per unsigned byte; Or(a, b);
//   Down<K>(v) (lane i takes lane i + K) and Up<K>(v) (lane i takes lane i - K), zero filled.
// Every load of a block stays inside the windows of the block's outputs.

typedef Lanes::Reg Reg;

static inline void Exchange(Reg& a, Reg& b)
{
    const Reg low = Lanes::Min(a, b);
    b = Lanes::Max(a, b);
    a = low;
}

static inline Reg Med3(Reg a, Reg b, Reg c)
{
    return Lanes::Min(Lanes::Max(a, b), Lanes::Max(Lanes::Min(a, b), c));
}

static inline Reg Med5(Reg a, Reg b, Reg c, Reg d, Reg e)
{
    const Reg p = Lanes::Max(Lanes::Min(a, b), Lanes::Min(c, d));
    const Reg q = Lanes::Min(Lanes::Max(a, b), Lanes::Max(c, d));
    return Med3(e, p, q);
}

static inline void Sort3(Reg* v)
{
    Exchange(v[0], v[1]);
    Exchange(v[1], v[2]);
    Exchange(v[0], v[1]);
}

static inline void Sort5(Reg* v)
{
    Exchange(v[0], v[1]);
    Exchange(v[3], v[4]);
    Exchange(v[2], v[4]);
    Exchange(v[2], v[3]);
    Exchange(v[1], v[4]);
    Exchange(v[0], v[3]);
    Exchange(v[0], v[2]);
    Exchange(v[1], v[3]);
    Exchange(v[1], v[2]);
}

// Columns left + K of a block, from registers holding columns left and left + Span.
// Where both hold a column they hold the same sorted values, so the lanes combine by or.
template <int K, int Span>
static inline Reg ColumnsAt(Reg fromLeft, Reg fromRight)
{
    return Lanes::Or(Lanes::Down<K>(fromLeft), Lanes::Up<Span - K>(fromRight));
}

static inline Reg Block1x3(const BYTE* c, ptrdiff_t s)
{
    return Med3(Lanes::Load(c - s), Lanes::Load(c), Lanes::Load(c + s));
}

static inline Reg Block1x5(const BYTE* c, ptrdiff_t s)
{
    return Med5(Lanes::Load(c - 2 * s), Lanes::Load(c - s), Lanes::Load(c), Lanes::Load(c + s),
                Lanes::Load(c + 2 * s));
}

static inline Reg Block3x1(const BYTE* c, ptrdiff_t)
{
    return Med3(Lanes::Load(c - 1), Lanes::Load(c), Lanes::Load(c + 1));
}

static inline Reg Block5x1(const BYTE* c, ptrdiff_t)
{
    return Med5(Lanes::Load(c - 2), Lanes::Load(c - 1), Lanes::Load(c), Lanes::Load(c + 1), Lanes::Load(c + 2));
}

// Sorted column triples: the largest low, the middle middle and the smallest high.
static inline Reg Block3x3(const BYTE* c, ptrdiff_t s)
{
    Reg left[3], right[3];
    for (int r = 0; r < 3; ++r) {
        left[r] = Lanes::Load(c + (r - 1) * s - 1);
        right[r] = Lanes::Load(c + (r - 1) * s + 1);
    }
    Sort3(left);
    Sort3(right);
    Reg middle[3];
    for (int r = 0; r < 3; ++r)
        middle[r] = ColumnsAt<1, 2>(left[r], right[r]);
    const Reg low = Lanes::Max(Lanes::Max(left[0], middle[0]), right[0]);
    const Reg mid = Med3(left[1], middle[1], right[1]);
    const Reg high = Lanes::Min(Lanes::Min(left[2], middle[2]), right[2]);
    return Med3(low, mid, high);
}

// The five values of one rank row across the window's five columns, sorted.
static inline void SortRankRow(Reg left, Reg right, Reg* ranks)
{
    ranks[0] = left;
    ranks[1] = ColumnsAt<1, 4>(left, right);
    ranks[2] = ColumnsAt<2, 4>(left, right);
    ranks[3] = ColumnsAt<3, 4>(left, right);
    ranks[4] = right;
    Sort5(ranks);
}

// Columns sorted into rank rows; with Rk[i] the (i + 1)-th smallest of rank row k in the
// window, the median is med3(max(R0[3], R1[2], R2[1], R3[0]), min(R1[4], R2[3], R3[2], R4[1]),
// median(R0[4], R1[3], R2[2], R3[1], R4[0])).
static inline Reg Block5x5(const BYTE* c, ptrdiff_t s)
{
    Reg left[5], right[5];
    for (int r = 0; r < 5; ++r) {
        left[r] = Lanes::Load(c + (r - 2) * s - 2);
        right[r] = Lanes::Load(c + (r - 2) * s + 2);
    }
    Sort5(left);
    Sort5(right);
    Reg rank[5][5];
    for (int k = 0; k < 5; ++k)
        SortRankRow(left[k], right[k], rank[k]);
    const Reg a = Lanes::Max(Lanes::Max(rank[0][3], rank[1][2]), Lanes::Max(rank[2][1], rank[3][0]));
    const Reg b = Lanes::Min(Lanes::Min(rank[1][4], rank[2][3]), Lanes::Min(rank[3][2], rank[4][1]));
    const Reg c5 = Med5(rank[0][4], rank[1][3], rank[2][2], rank[3][1], rank[4][0]);
    return Med3(a, b, c5);
}

// Where the full blocks of a row go: streamed past the cache (then fenced), or through it
// like the first and last blocks.
enum BlockStores { STREAMED_BLOCKS, CACHED_BLOCKS };

// Whole registers along every row: the first block at the row start, then blocks from the
// destination's next register boundary on, and a last block that ends at the row's end.
// Overlapping blocks rewrite outputs with the same values. Rows narrower than one register
// are left to the caller.
template <Reg (*Block)(const BYTE*, ptrdiff_t), BlockStores stores = STREAMED_BLOCKS>
static inline void RunBlocks(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    const ptrdiff_t s = srcStep;
    for (int y = 0; y < roiHeight; ++y) {
        const BYTE* c = centre + s * y;
        BYTE* d = dst + static_cast<ptrdiff_t>(dstStep) * y;
        Lanes::Store(d, Block(c, s));
        int x = Lanes::kCount - static_cast<int>(reinterpret_cast<uintptr_t>(d) % Lanes::kCount);
        for (; x + Lanes::kCount <= roiWidth; x += Lanes::kCount) {
            if (stores == STREAMED_BLOCKS)
                Lanes::Stream(d + x, Block(c + x, s));
            else
                Lanes::Store(d + x, Block(c + x, s));
        }
        if (x < roiWidth)
            Lanes::Store(d + roiWidth - Lanes::kCount, Block(c + roiWidth - Lanes::kCount, s));
    }
    if (stores == STREAMED_BLOCKS)
        Lanes::Fence();
}
